#include "frame_shading.h"

#include <algorithm>
#include <cmath>

#include "raycast.h"

namespace {

constexpr double kHalfTurn = 3.14159265358979323846;
static_assert(kSphereCount <= 32, "sets of spheres are bits of an unsigned int");

SCROLLER_ROWS make_scroller_rows() {
    SCROLLER_ROWS rows = {kScreenHeight, 0, {}};
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const int scroller_y = scroller_wave_y(x, y);
            if (!is_glyph_row(scroller_y)) continue;
            rows.cell_row[y][x] = static_cast<std::uint8_t>(1 << scroller_y / kCellPixels);
            rows.first_y = std::min(rows.first_y, y);
            rows.end_y = std::max(rows.end_y, y + 1);
        }
    }
    return rows;
}

} // namespace

// Every shadow ray lies on a line through the light, and a sphere blocks it only if that line
// passes within (rounding aside) its radius of its centre: seen from the light, along the
// sphere's cone, one way or the other, since spheres beyond the light block too. A hit point lies
// on its own sphere, so its ray runs within that sphere's cone. Two cones further apart than their
// half-angles share no line. kConeMargin, added to every half-angle, is far above what rounding of
// the hit points, the shadow directions and asin and acos themselves can move a line or a cone.
// A light inside a sphere, or anything NaN, leaves every sphere as a possible blocker.
void find_blockers(const SPHERE spheres[kSphereCount], const LIGHT& light,
                   unsigned blockers[kSphereCount]) {
    double axis[kSphereCount][3], half_angle[kSphereCount];
    for (int i = 0; i < kSphereCount; ++i) {
        const SPHERE& sphere = spheres[i];
        double ax = sphere.x - light.x, ay = sphere.y - light.y, az = sphere.z - light.z;
        double distance = vector_length(ax, ay, az);
        axis[i][0] = ax / distance;
        axis[i][1] = ay / distance;
        axis[i][2] = az / distance;
        double sine = std::fabs(sphere.radius) / distance;
        half_angle[i] = sine < 1 ? std::asin(sine) + kConeMargin : kHalfTurn;
    }
    for (int i = 0; i < kSphereCount; ++i) {
        blockers[i] = 1u << i;
        for (int j = 0; j < kSphereCount; ++j) {
            double cosine =
                axis[i][0] * axis[j][0] + axis[i][1] * axis[j][1] + axis[i][2] * axis[j][2];
            double apart = std::acos(std::min(1.0, std::fabs(cosine)));
            if (!(apart > half_angle[i] + half_angle[j])) blockers[i] |= 1u << j;
        }
    }
}

FRAME_SHADING make_frame_shading(const DEMO_STATE& demo, PIXEL_FORMAT format) {
    FRAME_SHADING s = {};
    const RAY& camera = demo.camera_ray;
    for (int i = 0; i < kSphereCount; ++i) {
        const SPHERE& sphere = demo.spheres[i];
        s.center_x[i] = sphere.x;
        s.center_y[i] = sphere.y;
        s.center_z[i] = sphere.z;
        s.radius_squared[i] = sphere.radius * sphere.radius;
        double ox = camera.x - sphere.x, oy = camera.y - sphere.y, oz = camera.z - sphere.z;
        s.camera_x[i] = ox;
        s.camera_y[i] = oy;
        s.camera_z[i] = oz;
        s.camera_q[i] = quadratic_q(ox, oy, oz, s.radius_squared[i]);
        s.miss_q[i] = s.camera_q[i] - kMissMargin * ((ox * ox + oy * oy + oz * oz) + 1);
        s.lit[i] = shade(kLit, sphere.color, &demo.scene_light);
        s.shadowed[i] = shade(kInShadow, sphere.color, &demo.scene_light);
        s.lit_pattern[i] = rasterbar_pattern(s.lit[i]);
        s.shadowed_pattern[i] = rasterbar_pattern(s.shadowed[i]);
    }
    s.black = shade(kNothingHit, {}, &demo.scene_light);
    s.black_pattern = rasterbar_pattern(s.black);
    find_blockers(demo.spheres, demo.scene_light, s.blockers);
    s.light = demo.scene_light;
    s.camera = camera;
    s.frame_angle = demo.frame_angle;
    static const SCROLLER_ROWS scroller_rows = make_scroller_rows();
    s.scroller = &scroller_rows;
    for (int x = 0; x < kScreenWidth; ++x) {
        const int column = strip_column(x + demo.scroll_offset);
        for (int row = 0; row < kGlyphRows; ++row)
            s.glyph_columns[x] |= is_set_cell(column, row * kCellPixels) << row;
    }
    s.format = format;
    return s;
}
