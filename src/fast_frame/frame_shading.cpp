/*
 * Gathers what a frame's pixels share into one table: per-sphere terms of the ray quadratic, the
 * possible shades with their patterns, the blockers, and the glyph cells under each screen column.
 * The strips pointer stays null here; render_frame_fast sets it before rows are shaded.
 */
#include "frame_shading.h"

#include "blocker_cones.h"
#include "raycast.h"

namespace raydemo {

#include "miss_verdict.h"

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
        // The margin grows with the squared distance from camera to centre; the 1 keeps it from
        // vanishing when the camera sits on the centre.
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
    s.scroller = &scroller_rows();
    // A strip column is kCellPixels wide: its cells are looked up once, at its first pixel.
    for (int x = 0, last_column = -2; x < kScreenWidth; ++x) {
        // last_column starts at -2 so that x = 0 is looked up, not copied from x - 1; strip_column
        // must not return -2 there.
        const int column = strip_column(x + demo.scroll_offset);
        if (column == last_column) {
            s.glyph_columns[x] = s.glyph_columns[x - 1];
            continue;
        }
        last_column = column;
        // The bits are ORed into the zeros that s = {} left: cells set on rows 0 and 2 give 1 | 4
        // = 5.
        for (int row = 0; row < kGlyphRows; ++row)
            s.glyph_columns[x] |= is_set_cell(column, row * kCellPixels) << row;
    }
    s.format = format;
    return s;
}

} // namespace raydemo
