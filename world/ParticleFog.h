#pragma once

#include <string>

namespace QEL {

class ParticleRenderer;

// Gives the particle renderer's own pass the fog programs of per-pixel lighting, so that
// particles fade to black with distance as additive surfaces do. The density is copied into
// the pass's fog constant once; later changes of the World's fog do not reach it.
void useParticleFog(ParticleRenderer& particles, const std::string& fogSource, float density);

}  // namespace QEL
