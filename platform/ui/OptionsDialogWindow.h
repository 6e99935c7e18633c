#pragma once
// The options dialog as a GTK window: every control of the options template at its place,
// group boxes and labels, and the sound picture beside the hardware-sound box.

#include "platform/ui/Dialog.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/Windows.h"

#include <memory>

namespace QEL::ui {

class OptionsDialogWindow final : public Dialog {
public:
    // Builds the window hidden; throws Exception when there is no display to open it on.
    OptionsDialogWindow();
    ~OptionsDialogWindow() override;

    OptionsDialogWindow(const OptionsDialogWindow&) = delete;
    OptionsDialogWindow& operator=(const OptionsDialogWindow&) = delete;

    void setChecked(int control, bool checked) override;
    bool isChecked(int control) const override;
    void setEnabled(int control, bool enabled) override;
    bool isEnabled(int control) const override;
    void setItems(int control, const std::vector<std::string>& items) override;
    void select(int control, int item) override;
    int selectedItem(int control) const override;
    std::string selectedText(int control) const override;
    bool run(const CommandHandler& onCommand) override;

    // The dialog units the layout was converted with, measured from the dialog's font.
    DialogUnits units() const;

private:
    struct Window;
    std::unique_ptr<Window> window;
};

}  // namespace QEL::ui
