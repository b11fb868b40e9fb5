include(CMakePackageConfigHelpers)

# The plugin and tavhost, which finds it in ../lib.
install(TARGETS tvpAtf EXPORT tvpAtf LIBRARY DESTINATION lib)
install(TARGETS tavhost RUNTIME DESTINATION bin)

# For a host, as the CMake package tvpAtf: the types that cross the boundary, our side of it (the allocator, the model
# object, which is an empty store, and the loader of the plugin) and the code behind them. Each is a static library,
# since a host links its own copy of the types that the plugin links too.
set(host_libraries host host_allocator store util_conv hosttypes qkt_osdep qkt platform)
install(TARGETS ${host_libraries} EXPORT tvpAtf ARCHIVE DESTINATION lib/tvpAtf)
install(DIRECTORY src/plugin/hosttypes DESTINATION include/tvpAtf/plugin FILES_MATCHING PATTERN *.h)
install(DIRECTORY src/util/conv DESTINATION include/tvpAtf/util FILES_MATCHING PATTERN *.h)
install(DIRECTORY src/qkt src/platform src/model src/instances DESTINATION include/tvpAtf FILES_MATCHING PATTERN *.h
        PATTERN osdep EXCLUDE)
install(DIRECTORY host DESTINATION include/tvpAtf FILES_MATCHING PATTERN *.h PATTERN cli EXCLUDE PATTERN walk EXCLUDE)

set(package lib/cmake/tvpAtf)
install(EXPORT tvpAtf NAMESPACE tvpAtf:: DESTINATION ${package})
configure_package_config_file(cmake/tvpAtfConfig.cmake.in tvpAtfConfig.cmake INSTALL_DESTINATION ${package})
write_basic_package_version_file(tvpAtfConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/tvpAtfConfig.cmake ${PROJECT_BINARY_DIR}/tvpAtfConfigVersion.cmake
        DESTINATION ${package})
