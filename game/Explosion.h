// The explosion effect and the materials of particles: an animated fireball followed by
// drifting smoke puffs, and one cached material per particle texture.
#pragma once

#include <string>

namespace QEL {

class Game;
class Pass;
class World;

// Particle blending: added to the screen, or blended by the texture's alpha.
enum ParticleBlend : int { AdditiveBlend = 0, AlphaBlend = 1 };

// The material particles (and message glyphs) with this texture are drawn with: the
// World's texture modulated by the particle colour, added to the screen (AdditiveBlend)
// or blended by alpha (AlphaBlend). Materials are cached by texture name for the life of
// the process, and the first request decides the blending of a name.
Pass* particleMaterial(World& world, const std::string& textureName, int blend);

// The material of message glyphs: the glyph sheet "text.qel.texture", added to the screen.
Pass* glyphMaterial(World& world);

// Test hook: forgets the cached materials (they hold textures of one World).
void clearParticleMaterials();

// Adds a ParticleScript to the game: a fireball of half-width size * 2/3 growing to size
// over lifetime, flipping through seven frames (the glowing set with glowTextures), then,
// from two thirds of lifetime on, five smoke puffs for half a second. Random draws come
// from rand(). With playSound the explosion sound plays at (x, y) in the play plane.
void spawnExplosion(Game& game, World& world, float x, float y, float z, float size, float lifetime, float brightness,
                    bool randomSpin, bool playSound, bool glowTextures);

}  // namespace QEL
