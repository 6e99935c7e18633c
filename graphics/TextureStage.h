#pragma once

#include "core/Matrix4.h"
#include "graphics/ParameterValue.h"

namespace QEL {

class Texture;

// Fixed-function stage operations.
namespace StageOp {
enum : int {
    Disable = 0,
    SelectArg1 = 1,
    SelectArg2 = 2,
    Modulate = 3,
    Modulate2x = 4,
    Modulate4x = 5,
    Add = 6,
    AddSigned = 7,
    AddSigned2x = 8,
    Subtract = 9,
    AddSmooth = 10,
};
}

// Stage arguments; Complement may be added to any of them.
namespace StageArg {
enum : int {
    Diffuse = 0,
    Current = 1,  // the previous stage's result
    Texture = 2,
    Specular = 3,
    Temp = 4,
    Complement = 0x200,
};
}

// One fixed-function texture stage, built on the stack with the setters and copied into a
// TextureStageSet. Every group has its own flag; only flagged groups are applied.
struct TextureStage {
    void setTexture(Texture* texture);
    void setAddressModes(int u, int v, int w);
    void setFilter(int filter, int maxAnisotropy);
    void setColorOp(int operation, int argument1, int argument2);
    void setAlphaOp(int operation, int argument1, int argument2);
    void setTexCoordIndex(int index);

    Texture* texture = nullptr;  // null unbinds
    int texCoordIndex = 0;
    int addressU = AddressWrap;
    int addressV = AddressWrap;
    int addressW = AddressWrap;
    int filter = FilterPoint;
    int maxAnisotropy = 0;
    int colorOp = StageOp::Disable;
    int colorArg1 = 0;
    int colorArg2 = 0;
    int colorArg0 = 0;
    int alphaOp = StageOp::Disable;
    int alphaArg1 = 0;
    int alphaArg2 = 0;
    int alphaArg0 = 0;
    int resultArg = 0;
    int texCoordGeneration = 0;
    Matrix4 transform = Matrix4::identity();

    bool textureSet = false;
    bool texCoordIndexSet = false;
    bool addressSet = false;
    bool filterSet = false;
    bool colorOpSet = false;
    bool colorArgsSet = false;
    bool colorArg0Set = false;
    bool alphaOpSet = false;
    bool alphaArgsSet = false;
    bool alphaArg0Set = false;
    bool resultArgSet = false;
    bool texCoordGenerationSet = false;
    bool transformSet = false;
};

}  // namespace QEL
