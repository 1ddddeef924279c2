#pragma once

#include "monitor/SaveDialogOnDemand.h"

class ImageList;
class QAction;
class QMenu;
class QTimer;
class QWidget;
class TksGradiColors;

// The panel's parts that a form cannot hold: popup menus, the auto-send timer, the save dialog
// (built on first use), the buttons' image list and their two colour sets, under the names the
// panel's code knows them by. All are children of the panel, which owns them; each carries its name
// as object name, by which the form refers to it (MonitorLayout::finish).
//
// Menu entries are MenuEntry objects made from tables (MenuTable): each carries its tag as
// QAction::data() and the panel member that serves it, which the panel connects. popComNumber
// starts empty: the panel fills it when it builds the port menu.
struct MonitorComponents {
    explicit MonitorComponents(QWidget* panel);

    QMenu* popComNumber;
    QMenu* popBaudRate;
    QMenu* popParity;
    QMenu* popDataBits;
    QMenu* popStopBits;
    QMenu* popFlowCtrl;
    QMenu* popModemCmd;
    QMenu* popSpecialChar;
    QMenu* popAutoSend;
    // The 1-second auto-send interval, checked at start.
    QAction* mn1sec;

    QTimer* tmrAutoSend;
    SaveDialogOnDemand dlgSave;

    // The buttons' pictures: send, send after refresh, auto-send, modem commands, clear.
    ImageList* ImgsMenu;
    TksGradiColors* ksGradiColors2;
    TksGradiColors* ksGradiColors3;
};
