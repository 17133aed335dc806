// Window options: "Stay on top" and the "Fixed Cutting Speed" / "Fixed RPM" pair.
#include "app/window/MainWindow.h"

void MainWindow::stayOnTopClicked(TObject*) {
    SetFormStyle(stayOnTopBox->Checked() ? fsStayOnTop : fsNormal);
    if (announcer)
        announcer->Announce(stayOnTopBox->Checked() ? "stay on top on" : "stay on top off");
}

void MainWindow::toggleStayOnTop() {
    stayOnTopBox->SetChecked(!stayOnTopBox->Checked()); // as a click: its handler runs
}

// "Fixed Cutting Speed": the user types the cutting speed; the spindle speed follows.
void MainWindow::fixedCuttingSpeedClicked(TObject*) {
    spindleSpeedField->SetEnabled(false);
    cuttingSpeedField->SetEnabled(true);
    AnnounceMode();
}

// "Fixed RPM": the user types the spindle speed; the cutting speed follows.
void MainWindow::fixedSpindleSpeedClicked(TObject*) {
    spindleSpeedField->SetEnabled(true);
    cuttingSpeedField->SetEnabled(false);
    AnnounceMode();
}
