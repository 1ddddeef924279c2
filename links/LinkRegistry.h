#pragma once

#include "links/ComPortMap.h"

#include <QString>
#include <functional>
#include <vector>

class Link;
class QObject;

// What a link needs from the program to be made: where the COM numbers are mapped.
struct LinkSetup {
    ComPortMap portMap;
};

// Every kind of link the program offers, each with the one function that makes it; a panel's
// session makes one link of each. A new kind of link is one class and one entry here.
struct LinkKind {
    QString id; // "serial", "tcp": names the kind in code, never shown
    std::function<Link*(const LinkSetup& setup, QObject* parent)> make;
};

[[nodiscard]] const std::vector<LinkKind>& linkKinds();
