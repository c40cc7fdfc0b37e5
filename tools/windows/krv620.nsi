; The Windows installer of the KRV620 programming software, made with NSIS
; (makensis) from a staged folder: the programs with the Qt and compiler DLLs
; they import, Qt's plugins, language\, Init\ and the user manual.
;   makensis -DVERSION=1.0.5 -DSTAGE=stage -DOUTFILE=krv620-1.0.5-setup.exe krv620.nsi
; Settings and backups are per user (%APPDATA%\krv620, %LOCALAPPDATA%\krv620):
; the program folder is not the user's to write, and the uninstaller leaves
; the user's own files alone.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!define PRODUCT "KRV620 programming software"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\KRV620"
!define PROGID "KRV620.Configuration"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\KRV620"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Install"
  SetShellVarContext all
  SetRegView 64
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS\KRV620"
  CreateShortcut "$SMPROGRAMS\KRV620\KRV620.lnk" "$INSTDIR\krv620.exe"
  CreateShortcut "$SMPROGRAMS\KRV620\Uninstall KRV620.lnk" "$INSTDIR\uninstall.exe"

  ; .dat files open in the desktop program.
  WriteRegStr HKLM "Software\Classes\.dat" "" "${PROGID}"
  WriteRegStr HKLM "Software\Classes\${PROGID}" "" "KRV620 configuration"
  WriteRegStr HKLM "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\krv620.exe,0"
  WriteRegStr HKLM "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\krv620.exe" "%1"'

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "KRV620 programming software developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\krv620.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  SetRegView 64
  Delete "$SMPROGRAMS\KRV620\KRV620.lnk"
  Delete "$SMPROGRAMS\KRV620\Uninstall KRV620.lnk"
  RMDir "$SMPROGRAMS\KRV620"
  ; The association, only while it is still ours.
  ReadRegStr $0 HKLM "Software\Classes\.dat" ""
  StrCmp $0 "${PROGID}" 0 +2
    DeleteRegKey HKLM "Software\Classes\.dat"
  DeleteRegKey HKLM "Software\Classes\${PROGID}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  RMDir /r "$INSTDIR"
SectionEnd
