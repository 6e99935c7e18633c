#pragma once
// A dialog that keeps its controls' state in plain maps and a player that clicks it, and
// hardware whose modes, shader versions and drivers a test sets.

#include "core/Exception.h"
#include "game/options/OptionsHardware.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/OptionsControls.h"

#include <algorithm>
#include <map>
#include <set>

namespace QEL::test {

class FakeDialog final : public ui::Dialog {
public:
    // Plays the dialog once it runs; returns true for "Play". The default presses "Play".
    std::function<bool(FakeDialog&)> player = [](FakeDialog&) { return true; };

    std::map<int, bool> checked;
    std::set<int> disabled;
    std::map<int, std::vector<std::string>> items;
    std::map<int, int> selection;

    // A click as the player makes it: nothing on a disabled control; radio buttons of
    // the lighting group check one and uncheck the other; check boxes flip.
    void click(int control)
    {
        if (disabled.contains(control)) {
            return;
        }
        if (control == ui::VertexLightingRadio || control == ui::PixelLightingRadio) {
            checked[ui::VertexLightingRadio] = control == ui::VertexLightingRadio;
            checked[ui::PixelLightingRadio] = control == ui::PixelLightingRadio;
        } else {
            checked[control] = !checked[control];
        }
        handler(control);
    }

    void choose(int control, const std::string& item)
    {
        const std::vector<std::string>& list = items.at(control);
        selection[control] = static_cast<int>(std::find(list.begin(), list.end(), item) - list.begin());
        handler(control);
    }

    void setChecked(int control, bool value) override { checked[control] = value; }
    bool isChecked(int control) const override { return checked.contains(control) && checked.at(control); }
    void setEnabled(int control, bool enabled) override
    {
        if (enabled) {
            disabled.erase(control);
        } else {
            disabled.insert(control);
        }
    }
    bool isEnabled(int control) const override { return !disabled.contains(control); }
    void setItems(int control, const std::vector<std::string>& list) override
    {
        items[control] = list;
        selection[control] = -1;
    }
    void select(int control, int item) override { selection[control] = item; }
    int selectedItem(int control) const override { return selection.contains(control) ? selection.at(control) : -1; }
    std::string selectedText(int control) const override
    {
        const int item = selectedItem(control);
        return item < 0 ? "" : items.at(control).at(item);
    }
    bool run(const CommandHandler& onCommand) override
    {
        handler = onCommand;
        return player(*this);
    }

private:
    CommandHandler handler;
};

struct FakeHardware final : OptionsHardware {
    std::vector<DisplayMode> modes{{640, 480, 60}, {800, 600, 60}, {1280, 720, 60}};
    ShaderVersions versions{20, 20};
    bool onCpu = false;
    std::vector<std::string> drivers{"Loud", "Quiet"};
    std::set<std::string> hardwareDrivers{"Loud"};

    std::vector<DisplayMode> displayModes() const override { return modes; }
    ShaderVersions shaderVersions() const override { return versions; }
    bool drawsOnCpu() const override { return onCpu; }
    std::vector<std::string> soundDrivers() const override { return drivers; }
    bool hasHardwareSupport(const std::string& driver) const override
    {
        if (std::find(drivers.begin(), drivers.end(), driver) == drivers.end()) {
            throw Exception("QELSound (SoundSystem)", "Driver not found",
                            "The driver requested is not a valid drivers");
        }
        return hardwareDrivers.contains(driver);
    }
};

}  // namespace QEL::test
