# Warnings are set per target through this interface library, so that nothing
# the project builds for others (or pulls in) inherits them. They become errors
# only when asked: a user's newer compiler must not break the build.
add_library(marvessa_warnings INTERFACE)
target_compile_options(marvessa_warnings INTERFACE
    -Wall -Wextra
    $<$<BOOL:${MARVESSA_WERROR}>:-Werror>)
