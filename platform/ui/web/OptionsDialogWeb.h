#pragma once
// The options dialog as a form on the page: the controls of the options template, laid out
// by the page, holding the state the game gives them here. The page reports each change as
// a command, as the desktop dialog's controls do.

#include "platform/ui/Dialog.h"

#include <map>

namespace QEL::ui {

class OptionsDialogWeb final : public Dialog {
public:
    void setChecked(int control, bool checked) override;
    bool isChecked(int control) const override;
    void setEnabled(int control, bool enabled) override;
    bool isEnabled(int control) const override;
    void setItems(int control, const std::vector<std::string>& items) override;
    void select(int control, int item) override;
    int selectedItem(int control) const override;
    std::string selectedText(int control) const override;
    bool run(const CommandHandler& onCommand) override;

private:
    struct Control {
        bool checked = false;
        bool enabled = true;
        std::vector<std::string> items;
        int selected = -1;
    };

    const Control* find(int control) const;
    // Takes a change the player made on the page; false when the control cannot change so.
    bool apply(int control, int value);
    std::string stateText() const;

    std::map<int, Control> controls;
};

}  // namespace QEL::ui
