# Until this launcher, the menu started the program in the home folder,
# and its scores stayed there: they move over once, never over scores here.
# A link moves as a link to the same file; when the move fails, the program
# starts where the scores are.
if [ "$folder" != "$HOME" ] && [ ! -e "$folder/zsm1.pkl" ] && [ ! -L "$folder/zsm1.pkl" ] &&
    [ -f "$HOME/zsm1.pkl" ]; then
    if [ -L "$HOME/zsm1.pkl" ]; then
        target=$(readlink -f "$HOME/zsm1.pkl") && ln -s "$target" "$folder/zsm1.pkl" &&
            rm -f "$HOME/zsm1.pkl"
    else
        mv -n "$HOME/zsm1.pkl" "$folder/zsm1.pkl"
    fi
    if [ -e "$folder/zsm1.pkl" ] && [ ! -e "$HOME/zsm1.pkl" ]; then
        echo "成长记录: 成绩文件 $HOME/zsm1.pkl 已移到 $folder" >&2
    else
        folder=$HOME
    fi
fi
