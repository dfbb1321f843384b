#pragma once

namespace classroom {

// Qt's own texts (the fields' right-click menus, the dialogs, the file
// dialog's dates and file kinds) in Chinese, whatever the system's
// language: the program reads no environment. Needs the application
// object; without Qt's translation files most of Qt's English stays.
void install_chinese_texts();

} // namespace classroom
