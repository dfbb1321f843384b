# add_windows_icon(<target>): the program's icon, every size of
# data/icons in one .ico (made with ImageMagick), in the target's resources.
find_program(CHENGZHANG_CONVERT NAMES convert REQUIRED)
set(windows_icon ${CMAKE_BINARY_DIR}/chengzhang.ico)
set(windows_icon_sizes 16 24 32 48 64 128 256)
list(TRANSFORM windows_icon_sizes PREPEND ${CMAKE_CURRENT_LIST_DIR}/icons/chengzhang- OUTPUT_VARIABLE windows_icon_pngs)
list(TRANSFORM windows_icon_pngs APPEND .png)
add_custom_command(OUTPUT ${windows_icon}
    COMMAND ${CHENGZHANG_CONVERT} ${windows_icon_pngs} ${windows_icon}
    DEPENDS ${windows_icon_pngs}
    COMMENT "The programs' Windows icon"
    VERBATIM)
add_custom_target(windows_icon DEPENDS ${windows_icon})
set(icon ${windows_icon})
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows_icon.rc.in ${CMAKE_BINARY_DIR}/windows_icon.rc @ONLY)

# The icon is made before the target's resources, in whichever folder the
# target is.
function(add_windows_icon target)
    target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/windows_icon.rc)
    add_dependencies(${target} windows_icon)
endfunction()
