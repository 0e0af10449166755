# Warnings are set per target through this interface library, so that nothing
# the project builds for others (or pulls in) inherits them. They become errors
# only when asked: a user's newer compiler must not break the build.
add_library(marvessa_warnings INTERFACE)
target_compile_options(marvessa_warnings INTERFACE
    -Wall -Wextra
    # Rows written with designated initializers leave out what takes its
    # default; GCC before 14 warns about every member left out that way.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-missing-field-initializers>
    $<$<BOOL:${MARVESSA_WERROR}>:-Werror>)
