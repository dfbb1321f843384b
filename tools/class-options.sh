# Sourced by the build scripts: reads the options of a class's build
#   --roster FILE  --class NAME  --id ID  --school NAME  --keep-order
# and sets `cmake_class_options`, the cache settings of that build. Every
# setting is given each time, so none is left over from an earlier run; an
# option not given returns to its default (the built-in roster).
parse_class_options() {
    roster='' class_name='' class_id='' school='' keep_order=OFF
    while [[ $# -gt 0 ]]; do
        case "$1" in
            --roster|--class|--id|--school)
                [[ $# -ge 2 ]] || { echo "$1 后面要写一个值" >&2; return 2; }
                case "$1" in
                    --roster) roster=$(realpath -m -- "$2") ;;
                    --class) class_name=$2 ;;
                    --id) class_id=$2 ;;
                    --school) school=$2 ;;
                esac
                shift 2 ;;
            --keep-order) keep_order=ON; shift ;;
            *) echo "不认识的选项：$1" >&2; return 2 ;;
        esac
    done
    cmake_class_options=(
        "-DCHENGZHANG_ROSTER=$roster" "-DCHENGZHANG_CLASS=$class_name" "-DCHENGZHANG_CLASS_ID=$class_id"
        "-DCHENGZHANG_KEEP_ORDER=$keep_order")
    if [[ -n $school ]]; then
        cmake_class_options+=("-DCHENGZHANG_SCHOOL=$school")
    else
        cmake_class_options+=(-UCHENGZHANG_SCHOOL)
    fi
}
