#pragma once

// The engine's foundation: the one error type and its report in the console, whole-file
// loading, the float math of vectors, matrices, quaternions and placements, and the
// property texts of scene content. Everything else in the engine builds on these.

#include "core/Console.h"
#include "core/DebugLog.h"
#include "core/EntityPlacement.h"
#include "core/Exception.h"
#include "core/File.h"
#include "core/MathUtil.h"
#include "core/Matrix4.h"
#include "core/PropertySet.h"
#include "core/Quaternion.h"
#include "core/Vector3.h"
#include "core/Vector4.h"
