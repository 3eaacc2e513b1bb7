/*
 * Draws what the engine shows to PNG files: the running game's screen, one subject from one or
 * four sides, or a whole folder on one sheet. The subject and the sheet boot without scenes and
 * pose their assets in a Studio, and a Grid puts several photographs together. All three pictures
 * go through Save, which makes the folder if needed. Two readings let scripts ask for the draw
 * calls and the camera's widening.
 */
#include "drive/driver.h"
#include "drive/registry.h"
#include "drive/studio.h"
#include "engine/assets/asset_library.h"
#include "engine/platform/files.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace drive {
namespace {

using engine::Bitmap;

constexpr Studio::Angle kFromTheFront{215, 20};
// Four views, for the two by two grid of ShootSubject. The first is also the default when one view
// is asked for.
constexpr Studio::Angle kAllRound[] = {kFromTheFront, {35, 20}, {-90, 3}, {0, 16}};
constexpr float kParticleSeconds = 0.3f;
constexpr int kSheetWidth = 1800;
constexpr int kWidestCell = 600;

void Save(const std::filesystem::path& file, const Bitmap& picture) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    engine::WriteFile(std::filesystem::absolute(file), picture.EncodePng());
}

void BootWithoutScenes(Driver& driver) {
    // Has to be emptied before the boot, which is to find no scenes named.
    driver.settings.sceneSet.clear();
    driver.Boot();
}

/// Cells of one size, filled from the top left.
class Grid {
public:
    // The rows are rounded up so that a part-filled one has room: 7 photos in 3 columns take (7 +
    // 2) / 3 = 3 rows. Needs at least one column.
    Grid(int count, int columns, glm::ivec2 cell)
        : columns(columns), cell(cell), picture(columns * cell.x, (count + columns - 1) / columns * cell.y) {
        picture.Fill(engine::kBlack);
    }

    /// Leaves a line between neighbours.
    glm::ivec2 PhotoSize() const { return cell - 2; }
    void Add(const Bitmap& photo) {
        // Rows fill from the top, but Paste counts its height from the bottom. With 3 columns and
        // 3 rows of cells 100 high, the second photo goes to 300 - 100 + 1 = 201 and the seventh
        // to 1. The added 1 centres a photo that is 2 smaller than its cell.
        picture.Paste(photo, filled % columns * cell.x + 1, picture.Height() - (filled / columns + 1) * cell.y + 1);
        ++filled;
    }
    const Bitmap& Picture() const { return picture; }

private:
    int columns;
    glm::ivec2 cell;
    Bitmap picture;
    int filled = 0;
};

// A missing yaw or pitch falls back to the front view's, each by itself. Number refuses negative
// words, so a view from -90 is asked for as 270.
Studio::Angle AngleFrom(const Arguments& arguments, std::size_t first) {
    return {static_cast<float>(arguments.Number(first, kFromTheFront.yaw)),
            static_cast<float>(arguments.Number(first + 1, kFromTheFront.pitch))};
}

void ShootScreen(Driver& driver, const Arguments& arguments) {
    driver.Launch();
    auto& renderer = engine::Shared<engine::Renderer>();
    Save(arguments[0], renderer.Screenshot());
    driver.AtRest();
    fmt::print("{}: {} draw calls, {} triangles\n", arguments[0], renderer.Statistics().drawCalls,
               renderer.Statistics().triangles);
}

void ShootSubject(Driver& driver, const Arguments& arguments) {
    BootWithoutScenes(driver);
    const glm::ivec2 size = engine::Screen().Size();
    Studio studio;
    studio.Show(arguments[0], static_cast<float>(arguments.Number(4, kParticleSeconds)));
    const engine::Vec3 extent = studio.SubjectSize();
    const std::string caption =
        fmt::format("{}   {:.2f} x {:.2f} x {:.2f}", arguments[0], extent.x, extent.y, extent.z);
    // An angle or a time on the command line asks for one picture. So does a subject without
    // depth, such as a flat sprite, which has no other sides to show.
    if (arguments.Count() > 2 || extent.z == 0) {
        return Save(arguments[1], studio.Photograph(size, AngleFrom(arguments, 2), caption));
    }
    // Half the screen each way, so the four cells together come to the size of a single picture.
    Grid grid(std::size(kAllRound), 2, size / 2);
    for (const Studio::Angle angle : kAllRound) grid.Add(studio.Photograph(grid.PhotoSize(), angle, caption));
    Save(arguments[1], grid.Picture());
}

std::vector<std::string> AddressesIn(const std::string& folder) {
    const bool templates = folder.starts_with("templates");
    const std::string_view extension = templates ? ".yaml" : folder.starts_with("sprites") ? ".png" : ".glb";
    std::vector<std::string> addresses = engine::Assets().ListFiles(folder, extension);
    // Failing here also spares ShootSheet a sheet of 0 columns, by which it would divide.
    if (addresses.empty()) engine::Fail("There is no {} file under {}", extension, folder);
    if (templates) {
        // Templates are addressed without their extension, the other files with it.
        for (std::string& address : addresses) address.resize(address.size() - extension.size());
    }
    return addresses;
}

void ShootSheet(Driver& driver, const Arguments& arguments) {
    BootWithoutScenes(driver);
    const std::vector<std::string> addresses = AddressesIn(arguments[0]);
    const int count = static_cast<int>(addresses.size());
    // As near to a square as the count allows: 10 subjects get 4 columns and 3 rows, in cells of
    // 450 by 337. A single one is held to 600 wide.
    const int columns = engine::CeilToInt(std::sqrt(static_cast<float>(count)));
    const int cellWidth = std::min(kSheetWidth / columns, kWidestCell);
    Grid grid(count, columns, {cellWidth, cellWidth * 3 / 4});
    Studio studio;
    for (const std::string& address : addresses) {
        engine::Guard(nullptr, [&] {
            studio.Show(address, kParticleSeconds);
            // Adding comes last in the guarded step, so a subject that throws before it takes up
            // no cell.
            grid.Add(
                studio.Photograph(grid.PhotoSize(), AngleFrom(arguments, 2), std::filesystem::path(address).stem()));
        });
    }
    Save(arguments[1], grid.Picture());
}

}  // namespace

// Shares its name with the command below, which works because verbs and commands have separate
// tables.
DRIVE_VERB("shot FILE", "Saves the screen as a PNG.", ShootScreen);
DRIVE_COMMAND("shot ADDRESS FILE [YAW] [PITCH] [SECONDS]",
              "Draws a model, template or sprite to a PNG: from four sides, or from one.", ShootSubject);
DRIVE_COMMAND("sheet FOLDER FILE [YAW] [PITCH]", "Draws all models, templates or sprites of a folder to one PNG.",
              ShootSheet);
DRIVE_READING("drawCalls", [] {
    auto& renderer = engine::Shared<engine::Renderer>();
    // Draws a picture first, so that the count read next belongs to the present view.
    renderer.Screenshot(false);
    return engine::Value(renderer.Statistics().drawCalls);
});
// Degrees that an effect adds to the main camera's view as it is drawn, beside its own field of view.
DRIVE_READING("view-widening", [] {
    const engine::Ref<engine::Camera> camera = engine::Camera::Main();
    return engine::Value(camera ? camera->widening : 0.0f);
});

}  // namespace drive
