# Until this launcher, the menu started the program in the home folder,
# and its scores stayed there: they move over once, never over scores here.
if [ ! -e "$folder/zsm1.pkl" ] && [ ! -L "$folder/zsm1.pkl" ] && [ -f "$HOME/zsm1.pkl" ]; then
    mv -n "$HOME/zsm1.pkl" "$folder/zsm1.pkl"
    echo "成长记录: 成绩文件 $HOME/zsm1.pkl 已移到 $folder" >&2
fi
