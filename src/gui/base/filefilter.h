#pragma once
// File chooser filters as the designers name them ("description|patterns|description|patterns",
// patterns separated by ";") in the form Qt's chooser reads ("description (patterns)" joined by
// ";;"). Each pattern comes in upper case as well: the file systems here tell letter case apart,
// and cameras name their photos ".JPG".
#include <QString>
#include <string>

namespace albumist::gui {

QString QtNameFilter(const std::string& filter);

}  // namespace albumist::gui
