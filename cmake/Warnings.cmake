# Warnings are set per target through this interface library, so that nothing
# the project builds for others (or pulls in) inherits them. They become errors
# only when asked: a user's newer compiler must not break the build.
add_library(marvessa_warnings INTERFACE)
target_compile_options(marvessa_warnings INTERFACE
    -Wall -Wextra
    # Rows written with designated initializers leave out what takes its
    # default; GCC before 14 warns about every member left out that way.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-missing-field-initializers>
    # GCC 12 at -O3 sees overlapping copies in libstdc++'s own string
    # concatenation ("a" + s) that cannot happen (GCC bug 105651).
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>
    $<$<BOOL:${MARVESSA_WERROR}>:-Werror>)
