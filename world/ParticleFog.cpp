/*
 * Compiles the fog shader for a particle renderer and binds its constants. The programs are
 * switched on and compiled first, since constants are looked up in compiled programs. Matrices and
 * camera position are given a source, while the density is a plain value.
 */
#include "world/ParticleFog.h"

#include "graphics/ParticleRenderer.h"
#include "graphics/ShaderConstant.h"
#include "graphics/ShaderOptions.h"

namespace QEL {

void useParticleFog(ParticleRenderer& particles, const std::string& fogSource, float density)
{
    particles.useRenderStates();
    particles.useVertexProgram();
    particles.usePixelProgram();
    ShaderOptions options;
    // Always the additive variant, so no "fogColor" is set, unlike for opaque materials.
    options.setBool("optAdditive", true);
    GpuProgram& vertexProgram = *particles.getVertexProgram();
    GpuProgram& pixelProgram = *particles.getPixelProgram();
    vertexProgram.compileWithOptions(fogSource, ProfileVS11, "vs_main", options);
    pixelProgram.compileWithOptions(fogSource, ProfilePS20, "ps_main", options);

    ShaderConstant* viewProjection = vertexProgram.getConstant("matViewProjMatrix");
    viewProjection->source = ConstantSource::ViewProjectionMatrix;
    particles.addVertexConstant(viewProjection);
    ShaderConstant* worldMatrix = vertexProgram.getConstant("matWorldMatrix");
    worldMatrix->source = ConstantSource::WorldMatrix;
    // Registered with the renderer's pass itself, whereas Material keeps this constant in its
    // technique.
    particles.addVertexConstant(worldMatrix);
    ShaderConstant* viewPosition = pixelProgram.getConstant("viewPosition");
    viewPosition->source = ConstantSource::CameraPosition;
    particles.addPixelConstant(viewPosition);
    ShaderConstant* fogDensity = pixelProgram.getConstant("density");
    fogDensity->value.setFloat(density);
    particles.addPixelConstant(fogDensity);
}

}  // namespace QEL
