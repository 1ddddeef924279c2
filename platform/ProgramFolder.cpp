#include "ProgramFolder.h"

ProgramFolder::ProgramFolder(const QString& path)
    : m_path(path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/')) {}
