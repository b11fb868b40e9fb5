# The plugin and tavhost, which finds it in ../lib.
install(TARGETS tvpAtf tavhost LIBRARY DESTINATION lib RUNTIME DESTINATION bin)

# For a host: the types that cross the boundary, and the code behind them.
install(DIRECTORY src/plugin/hosttypes DESTINATION include/tvpAtf/plugin FILES_MATCHING PATTERN *.h)
install(DIRECTORY src/qkt src/platform DESTINATION include/tvpAtf FILES_MATCHING PATTERN *.h PATTERN osdep EXCLUDE)
install(TARGETS hosttypes qkt platform ARCHIVE DESTINATION lib/tvpAtf)
