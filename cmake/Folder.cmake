# tvp_folder(<target> <folder>... [LINK <target>...])
#
# Makes one static library of the sources that lie directly in the folders. LINK names exactly what they include.
function(tvp_folder target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" LINK)
    list(TRANSFORM arg_UNPARSED_ARGUMENTS APPEND /*.cpp OUTPUT_VARIABLE patterns)
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    if(sources)
        add_library(${target} STATIC ${sources})
        set(scope PUBLIC)
    else()
        add_library(${target} INTERFACE)
        set(scope INTERFACE)
    endif()
    target_include_directories(${target} ${scope} $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>
                                                $<INSTALL_INTERFACE:include/tvpAtf>)
    target_link_libraries(${target} ${scope} ${arg_LINK})
endfunction()

# tvp_grammar(<target> <folder>/<name>.y)
#
# Adds the Bison parser of a grammar to a folder's target. Its tokens are in "<folder>/<name>.hpp".
function(tvp_grammar target grammar)
    cmake_path(REMOVE_EXTENSION grammar OUTPUT_VARIABLE stem)
    cmake_path(GET grammar PARENT_PATH folder)
    set(generated ${PROJECT_BINARY_DIR}/generated)
    file(MAKE_DIRECTORY ${generated}/${folder})
    bison_target(${target}_grammar ${grammar} ${generated}/${stem}.cpp DEFINES_FILE ${generated}/${stem}.hpp
                 COMPILE_FLAGS -Werror)
    target_sources(${target} PRIVATE ${BISON_${target}_grammar_OUTPUTS})
    target_include_directories(${target} PUBLIC ${generated})
endfunction()
