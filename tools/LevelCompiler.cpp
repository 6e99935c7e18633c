/*
 * Turns a level's character map into a scene of meshes, materials, lights and entity records.
 * LevelBuilder walks the grid several times: for visible blocks, for the backdrop and decoration,
 * for merged collision zones, and for markers. Geometry from these passes collects in parts_, one
 * part per chunk of cells and material, and becomes meshes and objects in a last step. Rows count
 * downwards in the map while world y points up; cellRect does that conversion for the other
 * methods.
 */
#include "tools/LevelCompiler.h"

#include "tools/CellGrid.h"
#include "tools/ContentError.h"
#include "tools/LevelKeywords.h"
#include "tools/MeshBuilder.h"
#include "tools/PortalShape.h"

#include <charconv>
#include <map>
#include <tuple>

namespace QEL::tools {

namespace {

// Surface directions of the six box faces (see boxFaces): texture u runs along the
// first, v along the second, as the face is seen from outside.
const std::array<std::pair<Vector3, Vector3>, 6> faceAxes = {{
    {{1, 0, 0}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 1, 0}},
    {{0, 0, 1}, {0, 1, 0}},
    {{0, 0, -1}, {0, 1, 0}},
    {{1, 0, 0}, {0, 0, 1}},
    {{1, 0, 0}, {0, 0, -1}},
}};
// Indices into faceAxes and boxFaces. Index 1, the face opposite Front, has no name because the
// builder does not draw it.
enum Face { Front = 0, Right = 2, Left = 3, Top = 4, Bottom = 5 };

// World units with y upwards: (x0, y0) is the lower left corner.
struct WorldRect {
    float x0, y0, x1, y1;
};

// Keeps references to the level and the materials, so both must outlive it. build() moves the
// scene out and is meant to be called once per builder.
class LevelBuilder {
public:
    LevelBuilder(const LevelSource& level, const MaterialLibrary& materials)
        : level_(level), materials_(materials), grid_(level.rows)
    {}

    SceneData build()
    {
        // The player becomes the first entity record, ahead of those for zones and markers.
        addEntity("player", cellCentre(find('P')), {});
        buildBlocks();
        buildBackdrop();
        buildMergedZones();
        buildMarkers();
        // Must come last: it moves the collected parts away, so faces added later would not reach
        // the scene.
        flushGeometry();
        return std::move(scene_);
    }

private:
    const LevelSource& level_;
    const MaterialLibrary& materials_;
    CellGrid grid_;
    SceneData scene_;
    // Keyed by chunk row, chunk column and material name. The map's sorted order makes the order
    // of meshes and materials the same on every run.
    std::map<std::tuple<int, int, std::string>, ScenePart> parts_;
    std::map<std::string, int32_t> materialIndex_;

    // The viewer is on the side of negative z, and the play plane z = 0 lies midway between front
    // and back.
    float zFront() const { return -level_.depth / 2.0f; }
    float zBack() const { return level_.depth / 2.0f; }

    WorldRect cellRect(int column, int row, int columns = 1, int rows = 1) const
    {
        float x0 = float(column) * level_.cell;
        // Flips the row order. With 10 rows and a cell of 2, row 0 spans y 18..20 and row 9 spans
        // 0..2. For a merged rectangle `row` is its top row, so its height is subtracted too.
        float y0 = float(grid_.rows() - row - rows) * level_.cell;
        return {x0, y0, x0 + float(columns) * level_.cell, y0 + float(rows) * level_.cell};
    }

    Vector3 cellCentre(std::pair<int, int> cell) const
    {
        WorldRect r = cellRect(cell.first, cell.second);
        return {(r.x0 + r.x1) / 2.0f, (r.y0 + r.y1) / 2.0f, 0.0f};
    }

    std::pair<int, int> find(char c) const
    {
        for (int r = 0; r < grid_.rows(); ++r)
            for (int col = 0; col < grid_.columns(); ++col)
                if (grid_.at(col, r) == c)
                    return {col, r};
        // Without a match the answer is the top left cell, the same as a match there.
        return {0, 0};
    }

    // Cells inside the map use their declaration; the margin around it is border rock.
    bool isBlock(int column, int row) const
    {
        // Also holds beyond the margin, so neither the map's edge nor the margin's outer edge
        // counts as open and gets side faces.
        if (row < 0 || row >= grid_.rows() || column < 0 || column >= grid_.columns())
            return true;
        CellKind kind = level_.kindOf(grid_.at(column, row));
        return kind == CellKind::Solid || kind == CellKind::Deadly;
    }

    const std::string& blockMaterial(int column, int row) const
    {
        // Outside the map at() returns a blank. The kind is checked as well, so a declaration for
        // something other than a block cannot lend its material to the border.
        const CellDeclaration* declared = level_.declaration(grid_.at(column, row));
        return declared && (declared->kind == CellKind::Solid || declared->kind == CellKind::Deadly)
                   ? declared->material
                   : level_.border;
    }

    ScenePart& partFor(int column, int row, const std::string& material)
    {
        // The margin is added before dividing because integer division rounds towards zero: with
        // chunks of 8, columns -3 and 3 would otherwise both land in chunk 0. Shifted, the
        // leftmost margin column starts chunk 0.
        int chunkX = (column + levelMargin) / levelChunkCells, chunkY = (row + levelMargin) / levelChunkCells;
        return parts_[{chunkY, chunkX, material}];
    }

    void addFace(ScenePart& part, int face, const Vector3& lo, const Vector3& hi)
    {
        std::array<QuadCorner, 4> corners;
        const auto& [uAxis, vAxis] = faceAxes[size_t(face)];
        for (size_t k = 0; k < 4; ++k) {
            int index = boxFaces[size_t(face)][k];
            // The corner number is a bit mask, 1 for x, 2 for y and 4 for z; a set bit picks the
            // high side. Corner 5 is (hi.x, lo.y, hi.z).
            Vector3 p{index & 1 ? hi.x : lo.x, index & 2 ? hi.y : lo.y, index & 4 ? hi.z : lo.z};
            // Texture coordinates come from the world position, not from the face, so the pattern
            // runs on without a break across neighbouring cells and chunks.
            corners[k] = {p, dot(p, uAxis) / levelTextureSpan, dot(p, vAxis) / levelTextureSpan};
        }
        MeshBuilder(part).addQuad(corners);
    }

    void addFrontQuad(ScenePart& part, const WorldRect& r, float z)
    {
        addFace(part, Front, {r.x0, r.y0, z}, {r.x1, r.y1, z});
    }

    void buildBlocks()
    {
        // Each side face with the column and row step to the neighbour that would hide it; up is
        // row -1.
        static const std::array<std::tuple<Face, int, int>, 4> sides = {{
            {Right, 1, 0},
            {Left, -1, 0},
            {Top, 0, -1},
            {Bottom, 0, 1},
        }};
        for (int row = -levelMargin; row < grid_.rows() + levelMargin; ++row)
            for (int column = -levelMargin; column < grid_.columns() + levelMargin; ++column) {
                if (!isBlock(column, row))
                    continue;
                const std::string& material = blockMaterial(column, row);
                ScenePart& part = partFor(column, row, material);
                WorldRect r = cellRect(column, row);
                Vector3 lo{r.x0, r.y0, zFront()}, hi{r.x1, r.y1, zBack()};
                // The front is drawn for each block, a side just where the neighbour is open, so
                // no faces are built between touching blocks.
                addFace(part, Front, lo, hi);
                for (const auto& [face, dc, dr] : sides)
                    if (!isBlock(column + dc, row + dr))
                        addFace(part, face, lo, hi);
            }
    }

    void buildBackdrop()
    {
        for (int row = 0; row < grid_.rows(); ++row)
            for (int column = 0; column < grid_.columns(); ++column) {
                // Blocks hide what is behind them, so the back plane is drawn for open cells
                // alone.
                if (isBlock(column, row))
                    continue;
                addFrontQuad(partFor(column, row, level_.backdrop), cellRect(column, row), zBack());
                // Decoration is an extra quad in front of the backdrop, by default in the play
                // plane at z = 0.
                const CellDeclaration* declared = level_.declaration(grid_.at(column, row));
                if (declared && declared->kind == CellKind::Decor)
                    addFrontQuad(partFor(column, row, declared->material), cellRect(column, row),
                                 declared->line.number("z", 0.0f));
            }
    }

    void addCollision(const WorldRect& r, Properties extra)
    {
        extra["width"] = formatNumber(r.x1 - r.x0);
        extra["height"] = formatNumber(r.y1 - r.y0);
        extra["lenght"] = formatNumber(level_.depth);
        // The position is the middle of the bottom edge, not the centre of the box; in depth it is
        // centred on the play plane.
        addEntity("collision", {(r.x0 + r.x1) / 2.0f, r.y0, 0.0f}, std::move(extra));
    }

    void buildMergedZones()
    {
        // Builds the predicate for mergeCells. Each kind is merged on its own, so a solid cell and
        // a deadly one do not end up in the same box. The margin is not part of the grid and gets
        // no collision.
        auto kindIs = [this](CellKind kind) { return [this, kind](char c) { return level_.kindOf(c) == kind; }; };
        for (const CellRect& rect : grid_.mergeCells(kindIs(CellKind::Solid)))
            addCollision(cellRect(rect.column, rect.row, rect.columns, rect.rows), {});
        for (const CellRect& rect : grid_.mergeCells(kindIs(CellKind::Deadly)))
            addCollision(cellRect(rect.column, rect.row, rect.columns, rect.rows), {{"deadzone", "true"}});
        for (const CellRect& rect : grid_.mergeCells(kindIs(CellKind::EnemyWall)))
            addCollision(cellRect(rect.column, rect.row, rect.columns, rect.rows), {{"enemyclip", "true"}});
        for (const CellRect& rect : grid_.mergeCells(kindIs(CellKind::Exit))) {
            WorldRect r = cellRect(rect.column, rect.row, rect.columns, rect.rows);
            addCollision(r, {{"exit", "true"}});
            // The picture goes into the chunk of the opening's top left cell, even if it reaches
            // into others.
            addPortal(partFor(rect.column, rect.row, level_.portal), r);
        }
    }

    // The exit glows just behind the play plane; its picture grows around the opening, so
    // that the doorway in its middle covers the opening and the rest shines on the walls.
    void addPortal(ScenePart& part, const WorldRect& opening)
    {
        float cx = (opening.x0 + opening.x1) / 2.0f, cy = (opening.y0 + opening.y1) / 2.0f;
        // Dividing by the doorway's share of the picture enlarges the quad: if that share were
        // 0.5, an opening 2 wide would get a picture 4 wide.
        float halfWidth = (opening.x1 - opening.x0) / 2.0f / portalOpeningWidth;
        float halfHeight = (opening.y1 - opening.y0) / 2.0f / portalOpeningHeight;
        WorldRect r{cx - halfWidth, cy - halfHeight, cx + halfWidth, cy + halfHeight};
        // Halfway between the play plane and the backdrop at depth / 2.
        float z = level_.depth / 4.0f;
        // Shows the whole picture once, so u and v run 0..1 here instead of following the world
        // position as in addFace.
        MeshBuilder(part).addQuad(
            {{{{r.x0, r.y0, z}, 0, 0}, {{r.x1, r.y0, z}, 1, 0}, {{r.x1, r.y1, z}, 1, 1}, {{r.x0, r.y1, z}, 0, 1}}});
    }

    // What the cells of fixed characters and declared markers and lights place, cell by cell.
    void buildMarkers()
    {
        // Fixed characters have no declaration, yet place() takes a line by reference; this empty
        // one stands in for it.
        static const RecipeLine undeclared;
        for (int row = 0; row < grid_.rows(); ++row)
            for (int column = 0; column < grid_.columns(); ++column) {
                char c = grid_.at(column, row);
                // A fixed character wins over a declaration of the same character.
                if (const LevelKeyword* fixed = fixedKeyword(c)) {
                    place(*fixed, undeclared, column, row);
                    continue;
                }
                const CellDeclaration* declared = level_.declaration(c);
                if (declared && declared->keyword)
                    place(*declared->keyword, declared->line, column, row);
            }
    }

    void place(const LevelKeyword& keyword, const RecipeLine& line, int column, int row)
    {
        // A keyword may have no properties function; its entity or zone then starts with an empty
        // set.
        Properties properties = keyword.properties ? keyword.properties(line) : Properties{};
        switch (keyword.placement) {
        case Placement::Nothing:
            break;
        case Placement::Light:
            addLight(line, cellCentre({column, row}));
            break;
        case Placement::Entity:
            addEntity(keyword.entityType, cellCentre({column, row}), std::move(properties));
            break;
        case Placement::Zone:
            addCollision(zoneRect(line, column, row), std::move(properties));
            break;
        }
    }

    void addLight(const RecipeLine& line, Vector3 position)
    {
        Colour colour = line.colour("colour");
        // By default a little in front of the blocks' faces, so that it lights them and the backdrop.
        position.z = line.number("z", -0.75f * level_.depth);
        scene_.lights.push_back({position, {colour.r, colour.g, colour.b}, line.number("range")});
    }

    // Zones grow right and up from their marker cell.
    WorldRect zoneRect(const RecipeLine& line, int column, int row) const
    {
        WorldRect r = cellRect(column, row);
        // w and h count cells: w=3 and h=2 with a cell of 2 give a zone 6 wide and 4 high from the
        // marker's lower left corner.
        r.x1 = r.x0 + line.number("w") * level_.cell;
        r.y1 = r.y0 + line.number("h") * level_.cell;
        return r;
    }

    void addEntity(const std::string& type, const Vector3& position, Properties properties)
    {
        scene_.entityRecords.push_back({type, {position, Quaternion{}}, std::move(properties)});
    }

    int32_t materialFor(const std::string& name)
    {
        // The size before the insertion is the index the new material will get. A known name keeps
        // its old index, so parts with the same material share one entry.
        auto [it, added] = materialIndex_.emplace(name, int32_t(scene_.materials.size()));
        if (added) {
            try {
                scene_.materials.push_back({{}, name, materials_.properties(name)});
            } catch (const ContentError& e) {
                // Puts the level's source in front of the message, so the log shows which level
                // asked for the material.
                throw ContentError(level_.source + ": " + e.what());
            }
        }
        return it->second;
    }

    void flushGeometry()
    {
        // Each part becomes a mesh of its own with one object that refers to it by index. The
        // vertices are already in world units, so the object's placement stays at its default.
        for (auto& [key, part] : parts_) {
            int32_t material = materialFor(std::get<2>(key));
            scene_.meshes.push_back({{std::move(part)}});
            scene_.objects.push_back({int32_t(scene_.meshes.size() - 1), material, {}});
        }
    }
};

}  // namespace

std::string formatNumber(float value)
{
    char buffer[32];
    // Writes the shortest text that reads back as the same float, independent of the locale: 0.1f
    // gives "0.1". No terminator is written, so the string is built from the end pointer; 32
    // characters are enough for a float in this form.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

SceneData compileLevel(const LevelSource& level, const MaterialLibrary& materials)
{
    return LevelBuilder(level, materials).build();
}

}  // namespace QEL::tools
