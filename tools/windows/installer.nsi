; The Windows installer of 成长记录: installs the program for the current user
; alone (no administrator prompt) under %LOCALAPPDATA%\Programs\成长记录,
; with its Start-menu and desktop shortcuts and its entry in Add/Remove
; Programs. Scores are never the installer's: the shortcuts start the program
; in Documents\成长记录, which is made when missing and left alone on removal.
;
; tools/windows/package.sh builds it; by hand:
;   makensis -INPUTCHARSET UTF8 -DSTAGE=folder -DOUTFILE=setup.exe -DVERSION=1.2.3 \
;            -DFILE_LIST=files.nsh [-DICON=icon.ico] tools/windows/installer.nsi
; STAGE holds everything to install; FILE_LIST holds, for the uninstaller, a
; "Delete" line for each file of STAGE and an "RMDir" line for each folder,
; deepest first, so that removal takes away only what was installed.
; Both the installer and its uninstaller take /S to run without a window.

Unicode true
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma

!ifndef STAGE | OUTFILE | VERSION | FILE_LIST
  !error "give -DSTAGE=, -DOUTFILE=, -DVERSION= and -DFILE_LIST= (tools/windows/package.sh does)"
!endif

!define PRODUCT "成长记录"
!define PROGRAM_EXE "成长记录.exe"
!define CLASSES_EXE "chengzhang-classes.exe"
!define UNINSTALLER "卸载成长记录.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\chengzhang"
!define SCORES "$DOCUMENTS\${PRODUCT}"

!ifndef ICON
  !if /FileExists "${STAGE}/chengzhang.ico"
    !define ICON "${STAGE}/chengzhang.ico"
  !endif
!endif
!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif

!include MUI2.nsh
!include FileFunc.nsh

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartProgram
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "将从您的电脑上删除成长记录。您的分数不会删除，仍保存在 ${SCORES}。"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "成长记录已删除"
!define MUI_FINISHPAGE_TEXT "成长记录已从您的电脑上删除。$\r$\n$\r$\n您的分数没有删除，仍保存在 ${SCORES}。以后再安装成长记录，就能接着用这些分数。"
!insertmacro MUI_UNPAGE_FINISH

!insertmacro MUI_LANGUAGE "SimpChinese"

; A running program holds its .exe open against writing, so a file that
; cannot be opened for writing means the program is still running. The
; teacher is told which program to close and may retry; cancelling (and a
; silent run, which cannot ask) stops without having changed anything.
!macro DEFINE_REFUSE_WHILE_RUNNING un action
Function ${un}RefuseWhileRunning
  Exch $0
  Push $1
  retry:
  IfFileExists "$0" 0 free
  ClearErrors
  FileOpen $1 "$0" a
  IfErrors 0 close
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
    "成长记录正在运行（$0 正在使用），现在无法${action}。$\r$\n$\r$\n请先关闭成长记录的所有窗口，再点“重试”；点“取消”停止${action}。" \
    /SD IDCANCEL IDRETRY retry
  Abort "成长记录正在运行，${action}已停止：$0 正在使用。"
  close:
  FileClose $1
  free:
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro DEFINE_REFUSE_WHILE_RUNNING "" "安装"
!insertmacro DEFINE_REFUSE_WHILE_RUNNING "un." "卸载"

!macro REFUSE_WHILE_RUNNING un folder
  Push "${folder}\${PROGRAM_EXE}"
  Call ${un}RefuseWhileRunning
  Push "${folder}\${CLASSES_EXE}"
  Call ${un}RefuseWhileRunning
!macroend

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Function StartProgram
  SetOutPath "${SCORES}"
  Exec '"$INSTDIR\${PROGRAM_EXE}"'
FunctionEnd

Section "成长记录"
  SectionIn RO
  !insertmacro REFUSE_WHILE_RUNNING "" "$INSTDIR"

  SetOutPath "$INSTDIR"
  File /r "${STAGE}/*"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  ; The shortcuts' working folder is where the program keeps its scores.
  CreateDirectory "${SCORES}"
  SetOutPath "${SCORES}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PROGRAM_EXE}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT} · 班级.lnk" "$INSTDIR\${CLASSES_EXE}"
  CreateShortcut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\${PROGRAM_EXE}"
  SetOutPath "$INSTDIR"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM_EXE},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  !insertmacro REFUSE_WHILE_RUNNING "un." "$INSTDIR"

  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT} · 班级.lnk"
  ; The shortcuts the program makes for each class start the program that
  ; goes away now; the class folders they open stay.
  Delete "$SMPROGRAMS\${PRODUCT}（*）.lnk"
  Delete "$DESKTOP\${PRODUCT}.lnk"

  ; Only what was installed: a score file put into the program's folder stays.
  !include "${FILE_LIST}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"

  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DetailPrint "您的分数没有删除，仍保存在 ${SCORES}。"
SectionEnd
