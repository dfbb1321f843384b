# What a class's build is called: its program, package, chart module folder,
# menu entry and AppStream id. Each differs from the default build's and from
# every other class's, so that their packages install side by side.
foreach(text IN ITEMS CHENGZHANG_CLASS CHENGZHANG_SCHOOL)
    string(FIND "${${text}}" ";" semicolon)
    if(NOT semicolon EQUAL -1)
        message(FATAL_ERROR "${text}=“${${text}}”：名称里不能有“;”")
    endif()
endforeach()
if(CHENGZHANG_CLASS STREQUAL "" AND CHENGZHANG_CLASS_ID STREQUAL "")
    set(CHENGZHANG_PROGRAM chengzhang)
    set(CHENGZHANG_APP_ID org.chengzhang.Chengzhang)
elseif(CHENGZHANG_CLASS STREQUAL "" OR CHENGZHANG_CLASS_ID STREQUAL "")
    message(FATAL_ERROR "CHENGZHANG_CLASS 和 CHENGZHANG_CLASS_ID 要一起给出（例如 三年级二班 和 3-2）")
elseif(NOT CHENGZHANG_CLASS_ID MATCHES "^[a-z0-9][a-z0-9-]*$")
    message(FATAL_ERROR "CHENGZHANG_CLASS_ID=“${CHENGZHANG_CLASS_ID}”：班级代号只能用小写字母、数字和“-”，"
        "并以字母或数字开头，例如 3-2")
elseif(CHENGZHANG_ROSTER STREQUAL "")
    message(FATAL_ERROR "CHENGZHANG_CLASS 需要这个班级的名单文件 CHENGZHANG_ROSTER")
else()
    set(CHENGZHANG_PROGRAM chengzhang-${CHENGZHANG_CLASS_ID})
    # D-Bus names allow no "-": 3-2 is Class_3_2.
    string(REPLACE "-" "_" dbus_id "${CHENGZHANG_CLASS_ID}")
    set(CHENGZHANG_APP_ID org.chengzhang.Chengzhang.Class_${dbus_id})
endif()

if(CHENGZHANG_ROSTER STREQUAL "")
    set(CHENGZHANG_ROSTER_FILE ${PROJECT_SOURCE_DIR}/scores/roster.txt)
else()
    file(REAL_PATH "${CHENGZHANG_ROSTER}" CHENGZHANG_ROSTER_FILE)
    # The build would stop on a missing file before the generator could say so.
    if(NOT EXISTS "${CHENGZHANG_ROSTER_FILE}")
        message(FATAL_ERROR "${CHENGZHANG_ROSTER}: 无法读取名单文件：文件不存在")
    endif()
endif()
