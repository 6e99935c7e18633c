/*
 * Provides the shared settings record, built with its defaults on the first call to instance(),
 * and a separate set of start-up values. startUpValues() returns a fresh record and leaves the
 * shared one alone, so the caller must assign it.
 */
#include "game/GameSettings.h"

namespace QEL {

GameSettings& GameSettings::instance()
{
    static GameSettings settings;
    return settings;
}

GameSettings GameSettings::startUpValues()
{
    GameSettings settings;
    settings.pixelLighting = true;
    settings.glow = true;
    settings.specular = true;
    settings.width = 640;
    settings.height = 480;
    settings.hardwareSound = true;
    settings.jumpKey = 65;   // A
    settings.upKey = 38;     // cursor up
    settings.downKey = 40;   // cursor down
    settings.rightKey = 39;  // cursor right
    settings.leftKey = 37;   // cursor left
    settings.particleAxisY = {0, 1, 0};
    settings.particleAxisX = {1, 0, 0};
    return settings;
}

}  // namespace QEL
