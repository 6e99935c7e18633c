#pragma once
// Dialog controls addressed by numeric ids, so that the game fills and reads a dialog
// without knowing the toolkit that draws it (tests replace it with a plain record).

#include <functional>
#include <string>
#include <vector>

namespace QEL::ui {

class Dialog {
public:
    using CommandHandler = std::function<void(int control)>;

    virtual ~Dialog() = default;

    virtual void setChecked(int control, bool checked) = 0;
    virtual bool isChecked(int control) const = 0;
    virtual void setEnabled(int control, bool enabled) = 0;
    virtual bool isEnabled(int control) const = 0;

    // Drop-down lists: items replace the whole list; item -1 means no selection.
    virtual void setItems(int control, const std::vector<std::string>& items) = 0;
    virtual void select(int control, int item) = 0;
    virtual int selectedItem(int control) const = 0;
    virtual std::string selectedText(int control) const = 0;

    // Shows the dialog and passes each command of a control (a click, a new choice)
    // to onCommand until "Play" ends it with true, or "Exit" or the close box with false.
    virtual bool run(const CommandHandler& onCommand) = 0;
};

}  // namespace QEL::ui
