# The program finds its content at ../share/quorvel from its own folder, so the prefix can be moved.
install(TARGETS quorvel RUNTIME DESTINATION bin)
install(DIRECTORY content/ DESTINATION share/quorvel REGEX "/content/(models|sprites|sounds)$" EXCLUDE)
install(DIRECTORY ${QUORVEL_BAKED_DIR}/ DESTINATION share/quorvel PATTERN ".*" EXCLUDE)
install(FILES packaging/quorvel.desktop DESTINATION share/applications)
install(FILES content/sprites/ui/icon.svg DESTINATION share/icons/hicolor/scalable/apps RENAME quorvel.svg)
