// The running program's path, as Qt knows it.
#include "ExePath.h"

#include <QCoreApplication>

namespace vcl {

std::string SystemExeName() { return QCoreApplication::applicationFilePath().toStdString(); }

}  // namespace vcl
