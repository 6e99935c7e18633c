/*
 * Keeps the dialog's state in a map keyed by control id and mirrors it to the page as JSON. run
 * sends the layout once and the state as the setters left it, then polls for the player's
 * commands. apply changes the map as the control's kind allows, the game's handler reacts, and the
 * whole state is sent again. The setters themselves send nothing, so what the handler changes
 * reaches the page with that next send. Play or Exit ends the loop.
 */
#include "platform/ui/web/OptionsDialogWeb.h"

#include "platform/ui/DialogLayout.h"
#include "platform/ui/OptionsControls.h"
#include "platform/ui/Windows.h"
#include "platform/ui/web/JsonText.h"

#include <emscripten.h>

#include <algorithm>

namespace QEL::ui {

namespace {

// The player needs no quicker answer than this, and the page gets the rest of the time.
constexpr int pollMilliseconds = 20;

// clang-format off
EM_JS(void, pageOpenOptions, (const char* layout), { qelPage.openOptions(JSON.parse(UTF8ToString(layout))); });
EM_JS(void, pageShowOptions, (const char* state), { qelPage.showOptions(JSON.parse(UTF8ToString(state))); });
EM_JS(void, pageCloseOptions, (), { qelPage.closeOptions(); });
// Returns the control id of a waiting command and stores its value through the pointer, or returns
// 0 when there is none. The pointer is a byte address while HEAP32 counts 4-byte integers, hence
// the shift: address 4096 is index 1024.
EM_JS(int, pageTakeOptionsCommand, (int* value), {
    const command = qelPage.takeOptionsCommand();
    if (!command)
        return 0;
    HEAP32[value >> 2] = command.value;
    return command.control;
});
// clang-format on

const char* kindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::GroupBox:
        return "group";
    case ControlKind::Label:
        return "label";
    case ControlKind::DropDownList:
        return "list";
    case ControlKind::RadioButton:
        return "radio";
    case ControlKind::CheckBox:
        return "check";
    case ControlKind::PushButton:
        return "button";
    case ControlKind::DefaultPushButton:
        return "default";
    case ControlKind::Picture:
        return "picture";
    }
    return "label";
}

std::string layoutText()
{
    const DialogTemplate& layout = optionsDialogTemplate();
    std::string text = "{\"caption\":" + jsonString(layout.caption) + ",\"width\":" + std::to_string(layout.width) +
                       ",\"height\":" + std::to_string(layout.height) + ",\"controls\":[";
    for (const DialogControl& control : layout.controls) {
        // The first element is recognised by its address, so a comma goes before each control but
        // that one.
        text += (&control == layout.controls.data() ? "" : ",");
        text += "{\"kind\":\"" + std::string(kindName(control.kind)) + "\",\"id\":" + std::to_string(control.id) +
                ",\"text\":" + jsonString(control.text) + ",\"x\":" + std::to_string(control.x) +
                ",\"y\":" + std::to_string(control.y) + ",\"width\":" + std::to_string(control.width) +
                ",\"height\":" + std::to_string(control.height) + "}";
    }
    return text + "]}";
}

// Gives the first control with this id, or null. Where several share an id, only the first one's
// kind counts.
const DialogControl* templateControl(int id)
{
    const auto controls = optionsDialogTemplate().controls;
    const auto found =
        std::find_if(controls.begin(), controls.end(), [id](const DialogControl& control) { return control.id == id; });
    return found != controls.end() ? &*found : nullptr;
}

}  // namespace

// Reads go through here and not through operator[], which would add an entry. A control that was
// never set thus answers with the defaults: unchecked, enabled, no item selected.
const OptionsDialogWeb::Control* OptionsDialogWeb::find(int control) const
{
    const auto found = controls.find(control);
    return found != controls.end() ? &found->second : nullptr;
}

void OptionsDialogWeb::setChecked(int control, bool checked)
{
    const DialogControl* shape = templateControl(control);
    // The template's radio buttons form one group: checking one clears the others.
    if (checked && shape && shape->kind == ControlKind::RadioButton) {
        for (const DialogControl& other : optionsDialogTemplate().controls)
            if (other.kind == ControlKind::RadioButton)
                controls[other.id].checked = false;
    }
    // Must follow the loop, which clears the chosen button along with the others.
    controls[control].checked = checked;
}

bool OptionsDialogWeb::isChecked(int control) const
{
    const Control* found = find(control);
    return found && found->checked;
}

void OptionsDialogWeb::setEnabled(int control, bool enabled)
{
    controls[control].enabled = enabled;
}

bool OptionsDialogWeb::isEnabled(int control) const
{
    const Control* found = find(control);
    return !found || found->enabled;
}

void OptionsDialogWeb::setItems(int control, const std::vector<std::string>& items)
{
    controls[control].items = items;
    // The old index may lie beyond the new list. selectedText indexes the items without a range
    // check, so `selected` has to be -1 or a valid index at all times.
    controls[control].selected = -1;
}

void OptionsDialogWeb::select(int control, int item)
{
    Control& list = controls[control];
    // With three items, 2 is stored as it is, while 3 or -7 becomes -1, no selection.
    list.selected = item >= 0 && item < static_cast<int>(list.items.size()) ? item : -1;
}

int OptionsDialogWeb::selectedItem(int control) const
{
    const Control* found = find(control);
    return found ? found->selected : -1;
}

std::string OptionsDialogWeb::selectedText(int control) const
{
    const Control* found = find(control);
    return found && found->selected >= 0 ? found->items[found->selected] : std::string();
}

bool OptionsDialogWeb::apply(int control, int value)
{
    const DialogControl* shape = templateControl(control);
    if (!shape || !isEnabled(control))
        return false;
    switch (shape->kind) {
    case ControlKind::DropDownList:
        // Checked here as well because select would turn a bad value into a cleared selection
        // instead of refusing it.
        if (value < 0 || value >= static_cast<int>(controls[control].items.size()))
            return false;
        select(control, value);
        return true;
    // The value is ignored: a player can only check a radio button, and it is cleared by checking
    // another.
    case ControlKind::RadioButton:
        setChecked(control, true);
        return true;
    case ControlKind::CheckBox:
        setChecked(control, value != 0);
        return true;
    // The remaining kinds hold no state to change, so run does not call the handler for them.
    default:
        return false;
    }
}

std::string OptionsDialogWeb::stateText() const
{
    std::string text = "{";
    for (const auto& [id, control] : controls) {
        // Only the opening brace is there before the first entry, so a length above 1 means a
        // comma is due. The id is quoted because JSON keys must be strings.
        text += (text.size() > 1 ? ",\"" : "\"") + std::to_string(id) +
                "\":{\"checked\":" + (control.checked ? "true" : "false") +
                ",\"enabled\":" + (control.enabled ? "true" : "false") +
                ",\"selected\":" + std::to_string(control.selected) + ",\"items\":[";
        for (const std::string& item : control.items)
            text += (&item == control.items.data() ? "" : ",") + jsonString(item);
        text += "]}";
    }
    return text + "}";
}

bool OptionsDialogWeb::run(const CommandHandler& onCommand)
{
    // The temporary string lives until the call returns, which is enough: the bridge converts and
    // parses it at once.
    pageOpenOptions(layoutText().c_str());
    pageShowOptions(stateText().c_str());
    while (true) {
        int value = 0;
        const int control = pageTakeOptionsCommand(&value);
        // Sleeps only when no command is waiting, so several changes in a row are handled without
        // delay; the sleep lets the browser process input and redraw.
        if (control == 0) {
            emscripten_sleep(pollMilliseconds);
            continue;
        }
        // These two end the dialog without passing through apply or the handler; the result is
        // true for Play and false for Exit.
        if (control == PlayButton || control == ExitButton) {
            pageCloseOptions();
            return control == PlayButton;
        }
        if (apply(control, value)) {
            onCommand(control);
            pageShowOptions(stateText().c_str());
        }
    }
}

std::unique_ptr<Dialog> openOptionsWindow()
{
    return std::make_unique<OptionsDialogWeb>();
}

}  // namespace QEL::ui
