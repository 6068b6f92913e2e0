#include "demo.h"

#include <cstring>

#include "animate.h"
#include "colors.h"
#include "raycast.h"
#include "scroller.h"

namespace raydemo {

DEMO_STATE start_demo() {
    DEMO_STATE demo = {};
    // Sphere by sphere, in the order animate_scene addresses them. The animation sets every
    // position but sphere 0's x and z before the first frame.
    // clang-format off
    const SPHERE layout[kSphereCount] = {
        //x  y  z   radius  colour
        {0, 0, 10, 2,   {255, 255, 255}}, // 0: white, the centre of it all
        {0, 0, 10, 1,   {255,   0,   0}}, // 1: red, circling sphere 0
        {0, 0, 10, 0.7, {255,   0,   0}}, // 2: red, circling sphere 0
        {0, 0, 10, 0.2, {  0,   0, 255}}, // 3: blue, the moon of sphere 2
        {0, 0, 10, 0.5, {  0,   0, 255}}, // 4: blue, the moon of sphere 1
        {0, 0, 10, 0.6, {255,   0,   0}}, // 5: red, circling sphere 0
        {0, 0, 10, 0.4, {  0,   0, 255}}, // 6: blue, the moon of sphere 5
    };
    // clang-format on
    std::memcpy(demo.spheres, layout, sizeof layout);
    demo.scene_light = {30, 0, 10, {0, 0, 0}, 100};
    demo.camera_ray = {0, 0, 0, 0, 0, 1};

    make_string(scroller_text);
    demo.scroll_period = static_cast<int>(std::strlen(scroller_text)) * kSlotPixels;
    return demo;
}

void advance_frame(DEMO_STATE* demo) {
    demo->frame_angle = (demo->frame_angle + 1) % kFrameCycle;
    demo->scroll_offset = (demo->scroll_offset + kScrollStep) % demo->scroll_period;
    animate_scene(demo->frame_angle, demo->spheres, &demo->scene_light);
}

RGB shade_pixel(DEMO_STATE* demo, int x, int y) {
    RAY* ray = &demo->camera_ray;
    // dz is what the last pixel left.
    ray->dx = screen_plane_x(x);
    ray->dy = screen_plane_y(y);
    normalize_ray(ray);
    RGB shade = ray_color(ray, demo->spheres, kSphereCount, &demo->scene_light, 0);
    RGB pattern = rasterbar_color(shade, x, y, demo->frame_angle);
    return scroller_invert(pattern, x, y, demo->scroll_offset);
}

void render_frame_reference(DEMO_STATE* demo, FRAME_TARGET target) {
    for (int y = kScreenHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            // y * pitch is formed first, then divided by 4, as the store is defined.
            target.pixels[y * target.pitch / 4 + x] =
                map_pixel(target.format, shade_pixel(demo, x, y));
        }
    }
}

} // namespace raydemo
