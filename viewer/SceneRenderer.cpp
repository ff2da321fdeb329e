/*
 * Turns a DrawList into OpenGL 3.3 draw calls. GLSL sources kept as strings are joined into six
 * programs by initialize. setDrawList copies a scene's spheres, bond segments and box lines into
 * buffers, and paint draws them each frame. The sphere buffer is read by four batches: own atoms
 * and images as instanced triangles, and both again as strided points. The bond buffer is read as
 * ribbons and as indexed lines, so only vertex array state differs between these views. Full
 * quality draws into the bound frame buffer; Moving draws a half-size picture into small_ and
 * blits it up. initialize must run before setDrawList or paint.
 */
#include "viewer/SceneRenderer.h"

#include <QMatrix4x4>

#include <cmath>
#include <cstddef>
#include <vector>

namespace rv::view {

namespace {

// What the vertex shaders of the spheres and of the moving picture's discs
// read of an atom and hand on of its colour (flat: the same at every corner
// of a sphere's triangle).
const char* const AtomVertex = R"(#version 330 core
layout(location = 0) in vec4 centreRadius;
layout(location = 1) in vec3 colour;
layout(location = 2) in float image;
uniform mat4 view;
uniform mat4 projection;
uniform bool orthographic;
uniform float grow;
flat out vec3 vColour;
flat out float vImage;
// The atom's centre in view space; hands on its colour and whether it is an
// image.
vec3 viewAtom() {
    vColour = colour;
    vImage = image > 0.0 ? 1.0 : 0.0;
    return (view * vec4(centreRadius.xyz, 1.0)).xyz;
}
)";

// The corners of an instance are not stored: they follow from gl_VertexID.
// Shared by the spheres and the halos (drawn `grow` times larger).
const char* const SphereVertex = R"(
// Flat, so only vPoint is interpolated.
flat out vec3 vCentre;
flat out float vRadius;
out vec3 vPoint;
void skip() {
    vPoint = vec3(0.0);
    gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
}
void main() {
    // One triangle round the square the sphere's outline lies in: a million
    // atoms cost a million triangles, and the cost of a small triangle is
    // its setup, not its pixels.
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec3 c = viewAtom();
    float r = centreRadius.w * grow;
    vCentre = c;
    vRadius = r;
    // Hidden by the colour filter.
    if (!(r > 0.0)) {
        skip();
        return;
    }
    // Wholly beside the view: no point of the sphere is nearer the view's
    // axis than |centre| - r at a depth of at most -c.z + r.
    float far = orthographic ? 1.0 : -c.z + r;
    vec2 reach = vec2(projection[0][0], projection[1][1]) * (abs(c.xy) - r) / far;
    if (far > 0.0 && (reach.x > 1.0 || reach.y > 1.0)) {
        skip();
        return;
    }
    // The triangle lies at the sphere's nearest depth, so every point of the
    // sphere is at or behind it (the depth test can then run early), and
    // covers the sphere's outline on that plane.
    float planeZ = c.z + r;
    vec2 middle = c.xy;
    float halfSize = r;
    if (!orthographic) {
        float d = length(c);
        if (planeZ >= 0.0) {
            // Reaches behind the eye: not drawn.
            skip();
            return;
        }
        // The outline is a cone of half-angle alpha round the centre's
        // direction, at angle beta from the view axis; on the plane it lies
        // within tan(beta + alpha) - tan(beta) of the centre's image.
        vec3 axis = c / d;
        float tanBeta = length(axis.xy) / -axis.z;
        float tanAlpha = r / sqrt(d * d - r * r);
        float denominator = 1.0 - tanBeta * tanAlpha;
        float distance = -planeZ;
        middle = axis.xy * (distance / -axis.z);
        halfSize = denominator > 0.0 ? distance * ((tanBeta + tanAlpha) / denominator - tanBeta) : 1e6;
    }
    vec3 p = vec3(middle + corner * halfSize, planeZ);
    vPoint = p;
    gl_Position = projection * vec4(p, 1.0);
}
)";

// The ray through the fragment and where it passes the sphere: shared by
// the three sphere fragment shaders. `outward` is how far out from the
// centre the ray passes, 1 at the outline.
const char* const SphereRay = R"(
flat in vec3 vCentre;
flat in float vRadius;
in vec3 vPoint;
uniform bool orthographic;
vec3 origin, dir;
float b, disc, outward;
void castRay() {
    origin = orthographic ? vec3(vPoint.xy, 0.0) : vec3(0.0);
    dir = orthographic ? vec3(0.0, 0.0, -1.0) : normalize(vPoint);
    vec3 oc = origin - vCentre;
    b = dot(oc, dir);
    disc = b * b - (dot(oc, oc) - vRadius * vRadius);
    outward = sqrt(clamp(1.0 - disc / (vRadius * vRadius), 0.0, 1.0));
}
)";

// An atom's colour, shared by the fragment shaders of the spheres, the
// discs and the halos.
const char* const AtomColour = R"(
flat in vec3 vColour;
flat in float vImage;
uniform vec3 background;
uniform vec3 outline;
out vec4 fragColour;
// Black and near-black atoms get a dark grey body, so that they show on the
// dark background too; the other colours stay as they are.
vec3 bodyColour(vec3 colour) {
    return colour + vec3(max(0.0, 0.2 - max(max(colour.r, colour.g), colour.b)));
}
// The outline, or the body lit by `lit` with `shine` of white on it; an
// image fades towards the background.
void colourAtom(bool onOutline, float lit, float shine) {
    vec3 colour = onOutline ? outline : bodyColour(vColour) * lit + vec3(shine);
    fragColour = vec4(mix(colour, background, 0.55 * vImage), 1.0);
}
)";

// Joined after AtomColour and SphereRay by SphereShader. The front hit is never nearer the eye
// than the triangle's plane at c.z + r, which is what depth_greater promises. The written depth
// maps clip z/w from -1..1 into the current glDepthRange, so the images' back half applies here
// too. A large sphere with a tiny fwidth(outward) gets ring 0.06, an outline where outward > 0.94;
// a small one is capped at 0.2.
const char* const SphereFragment = R"(
#ifdef GL_ARB_conservative_depth
layout(depth_greater) out float gl_FragDepth;
#endif
uniform mat4 projection;
void main() {
    castRay();
    // The outline is at least a pixel wide, at most a fifth of the radius.
    float ring = clamp(1.3 * fwidth(outward), 0.06, 0.2);
    if (disc < 0.0)
        discard;
    vec3 hit = origin + (-b - sqrt(disc)) * dir;
    vec3 n = (hit - vCentre) / vRadius;
    vec3 light = normalize(vec3(0.4, 0.5, 1.0));
    float diffuse = max(dot(n, light), 0.0);
    float specular = pow(max(dot(reflect(-light, n), -dir), 0.0), 40.0);
    colourAtom(outward > 1.0 - ring, 0.3 + 0.7 * diffuse, 0.25 * specular);
    vec4 clip = projection * vec4(hit, 1.0);
    gl_FragDepth = gl_DepthRange.near + gl_DepthRange.diff * (0.5 * clip.z / clip.w + 0.5);
}
)";

// The moving picture's atoms: one point each (a third of the vertices of a
// sphere's triangle), drawn as a flat disc darkening outwards, at the depth
// of the sphere's front.
const char* const PointVertex = R"(
uniform float viewportHeight;
void main() {
    vec3 c = viewAtom();
    float r = centreRadius.w;
    gl_PointSize = 1.0;
    // Hidden by the colour filter, or reaching behind the eye.
    if (!(r > 0.0) || (!orthographic && c.z + r >= 0.0)) {
        gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
        return;
    }
    gl_Position = projection * vec4(c + vec3(0.0, 0.0, r), 1.0);
    gl_PointSize = max(grow * r * projection[1][1] * viewportHeight / (orthographic ? 1.0 : -c.z), 1.0);
}
)";

// gl_PointCoord mapped to -1..1 makes d2 the squared distance from the disc's centre. Beyond 1 is
// cut away, and beyond 0.72 (about 0.85 of the radius) is outline. Inside, the body dims from full
// at the centre to 0.64 where the outline starts.
const char* const PointFragment = R"(
void main() {
    vec2 p = gl_PointCoord * 2.0 - 1.0;
    float d2 = dot(p, p);
    if (d2 > 1.0)
        discard;
    colourAtom(d2 > 0.72, 1.0 - 0.5 * d2, 0.0);
}
)";

// A ring round a picked atom, dark inside and in the pick's colour outside,
// so it shows on either background.
const char* const HaloFragment = R"(
uniform float grow;
void main() {
    castRay();
    float across = outward * grow;  // in radii of the atom
    if (disc < 0.0 || across < 1.1)
        discard;
    fragColour = vec4(across < 1.25 ? vec3(0.0) : vColour, 1.0);
}
)";

// Each bond is an instance of a four-vertex strip. Bit 0 of gl_VertexID picks the end, bit 1 the
// side: vertices 0 to 3 are from at -side, to at -side, from at +side, to at +side. The side is
// across both the bond and the eye direction, so the ribbon faces the eye. A bond pointing
// straight at the eye has no such side and takes view-space x.
const char* const BondVertex = R"(#version 330 core
layout(location = 0) in vec3 from;
layout(location = 1) in vec3 to;
layout(location = 2) in vec3 colour;
uniform mat4 view;
uniform mat4 projection;
uniform bool orthographic;
uniform float radius;
out vec3 vColour;
out float vAcross;
void main() {
    vec3 a = (view * vec4(from, 1.0)).xyz;
    vec3 b = (view * vec4(to, 1.0)).xyz;
    vec3 toEye = orthographic ? vec3(0.0, 0.0, 1.0) : -normalize(a + b);
    vec3 side = cross(b - a, toEye);
    side = length(side) > 1e-9 ? normalize(side) : vec3(1.0, 0.0, 0.0);
    float across = (gl_VertexID & 2) != 0 ? 1.0 : -1.0;
    vec3 p = mix(a, b, float(gl_VertexID & 1)) + side * radius * across;
    vColour = colour;
    vAcross = across;
    gl_Position = projection * vec4(p, 1.0);
}
)";

// vAcross runs from -1 to 1 across the ribbon, and sqrt(1 - across²) is how a cylinder's surface
// there would face the eye. The middle gets the full colour, the edges 0.3 of it.
const char* const BondFragment = R"(#version 330 core
in vec3 vColour;
in float vAcross;
out vec4 fragColour;
void main() {
    float facing = sqrt(max(1.0 - vAcross * vAcross, 0.0));
    fragColour = vec4(vColour * (0.3 + 0.7 * facing), 1.0);
}
)";

// The region's box lines, in one colour given as a uniform.
const char* const LineVertex = R"(#version 330 core
layout(location = 0) in vec3 point;
uniform mat4 view;
uniform mat4 projection;
void main() { gl_Position = projection * view * vec4(point, 1.0); }
)";

const char* const LineFragment = R"(#version 330 core
uniform vec3 colour;
out vec4 fragColour;
void main() { fragColour = vec4(colour, 1.0); }
)";

// The moving picture's bonds: each segment of the bond buffer read as two vertices of half a
// segment each, joined by the index pairs in lineEnds_.
const char* const BondLineVertex = R"(#version 330 core
layout(location = 0) in vec3 point;
layout(location = 1) in vec3 colour;
uniform mat4 view;
uniform mat4 projection;
out vec3 vColour;
void main() {
    vColour = colour;
    gl_Position = projection * view * vec4(point, 1.0);
}
)";

const char* const BondLineFragment = R"(#version 330 core
in vec3 vColour;
out vec4 fragColour;
void main() { fragColour = vec4(vColour, 1.0); }
)";

// The sphere fragment shaders: a header, the atom's colour and the shared
// ray, the shader's own part.
QByteArray SphereShader(const char* own)
{
    // The #extension line must follow #version before any other code. Being `enable`, it lets the
    // build go on where the extension is missing, and SphereFragment's #ifdef then leaves the
    // depth layout out.
    return QByteArray("#version 330 core\n"
                      "#extension GL_ARB_conservative_depth : enable\n") +
           AtomColour + SphereRay + own;
}

// How many times smaller each side of the moving picture is.
constexpr int MovingScale = 2;

// The moving picture draws at most about this many atoms (and as many bonds
// in proportion): beyond, every k-th.
constexpr int MovingAtoms = 40000;

// Halos are drawn this many radii out.
constexpr float HaloGrow = 1.6f;

QMatrix4x4 ToQt(const rv::view::Mat4& m)
{
    // QMatrix4x4 takes rows; Mat4 is column-major.
    return QMatrix4x4(m.data()).transposed();
}

} // namespace

SceneRenderer::~SceneRenderer() = default;

// Adds both stages and links, stopping at the first failure with that program's log kept in
// error_.
bool SceneRenderer::build(QOpenGLShaderProgram& program, const char* vertex, const char* fragment)
{
    if (!program.addShaderFromSourceCode(QOpenGLShader::Vertex, vertex) ||
        !program.addShaderFromSourceCode(QOpenGLShader::Fragment, fragment) || !program.link()) {
        error_ = program.log();
        return false;
    }
    return true;
}

// Needs the context current. Every batch's vertex array and buffer, and the index buffer, are
// created before any shader is built. The builds run in order and stop at the first that fails.
bool SceneRenderer::initialize()
{
    initializeOpenGLFunctions();
    for (Batch* b :
         {&sphereBatch_, &imageBatch_, &atomPoints_, &imagePoints_, &bondBatch_, &bondLineBatch_, &lineBatch_, &markBatch_}) {
        b->vao.create();
        b->buffer.create();
        b->buffer.setUsagePattern(QOpenGLBuffer::DynamicDraw);
    }
    lineEnds_.create();
    // AtomVertex carries the #version line and viewAtom, so it goes first; SphereVertex and
    // PointVertex add main.
    const QByteArray sphereVertex = QByteArray(AtomVertex) + SphereVertex;
    const QByteArray pointVertex = QByteArray(AtomVertex) + PointVertex;
    const QByteArray pointFragment = QByteArray("#version 330 core\n") + AtomColour + PointFragment;
    // The sphere and halo programs share one vertex shader; the halos differ by fragment shader
    // and by the grow uniform set in drawScene.
    return build(spheres_, sphereVertex, SphereShader(SphereFragment)) && build(points_, pointVertex, pointFragment) &&
           build(halos_, sphereVertex, SphereShader(HaloFragment)) && build(bonds_, BondVertex, BondFragment) &&
           build(bondLines_, BondLineVertex, BondLineFragment) && build(lines_, LineVertex, LineFragment);
}

// Records in the batch's vertex array which buffer its attributes read, with their offsets and
// stride; no data is copied. Attributes take locations 0, 1, 2 in list order, matching the
// shaders' layout(location).
void SceneRenderer::point(Batch& batch, QOpenGLBuffer& buffer, std::size_t firstByte, int count, int strideBytes,
                          std::initializer_list<Attribute> attributes, bool instanced)
{
    batch.vao.bind();
    buffer.bind();
    GLuint location = 0;
    for (const Attribute& a : attributes) {
        glEnableVertexAttribArray(location);
        // With a buffer bound, glVertexAttribPointer takes its offset into that buffer in place of
        // a pointer.
        const auto offset = static_cast<std::uintptr_t>(firstByte) + static_cast<std::uintptr_t>(a.offset);
        // Unsigned bytes are normalized, so a colour byte of 255 reads as 1.0 and a nonzero image
        // flag as above 0.
        glVertexAttribPointer(location, a.size, a.type, a.type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE, strideBytes,
                              reinterpret_cast<const void*>(offset));
        // Divisor 1 advances the attribute once per instance (one sphere or bond a triangle or
        // strip); 0 once per vertex, for points and lines.
        glVertexAttribDivisor(location, instanced ? 1 : 0);
        ++location;
    }
    batch.count = count;
    batch.vao.release();
}

void SceneRenderer::upload(Batch& batch, const void* data, int count, int itemBytes,
                           std::initializer_list<Attribute> attributes, bool instanced)
{
    batch.buffer.bind();
    // allocate replaces the buffer's size and contents each time, so nothing of a larger earlier
    // scene is read.
    batch.buffer.allocate(data, count * itemBytes);
    point(batch, batch.buffer, 0, count, itemBytes, attributes, instanced);
}

void SceneRenderer::pointSpheres(Batch& batch, QOpenGLBuffer& buffer, int first, int count, bool instanced, int every)
{
    // A stride of `every` spheres skips the ones between, e.g. every 3 reads first, first + 3, ….
    // The four floats from x on are the shader's centreRadius.
    point(batch, buffer, std::size_t(first) * sizeof(Sphere), count, every * int(sizeof(Sphere)),
          {{offsetof(Sphere, x), 4, GL_FLOAT}, {offsetof(Sphere, colour), 3, GL_UNSIGNED_BYTE},
           {offsetof(Sphere, image), 1, GL_UNSIGNED_BYTE}},
          instanced);
}

void SceneRenderer::uploadSpheres(Batch& batch, std::span<const Sphere> spheres)
{
    batch.buffer.bind();
    batch.buffer.allocate(spheres.data(), int(spheres.size_bytes()));
    pointSpheres(batch, batch.buffer, 0, int(spheres.size()), true, 1);
}

// list.spheres must hold the list.atoms own atoms first and the images after them; every read of
// sphereBatch_.buffer below relies on that order.
void SceneRenderer::setDrawList(const rv::view::DrawList& list)
{
    constexpr int Float = sizeof(float);
    uploadSpheres(sphereBatch_, list.spheres);
    // The images read the same buffer from the first image on.
    const int atoms = int(list.atoms), images = int(list.spheres.size() - list.atoms);
    // Starts at byte atoms × sizeof(Sphere) of the same buffer, so the images are not copied.
    pointSpheres(imageBatch_, sphereBatch_.buffer, atoms, images, true, 1);
    // Cut after the upload so own-atom draws stop before the first image: 1000 spheres with 900
    // atoms give counts 900 and 100.
    sphereBatch_.count = atoms;
    // The moving picture draws every k-th atom and bond of a large scene,
    // its discs larger by the cube root of k so they fill as much.
    const int every = std::max(1, (atoms + MovingAtoms - 1) / MovingAtoms);
    // Every 8th atom drawn gives discs twice as large.
    movingGrow_ = float(std::cbrt(every));
    // 100000 atoms with every 3 give 33333 points, spheres 0, 3, …, 99996. Images are sampled at
    // the rate set by the own atoms.
    pointSpheres(atomPoints_, sphereBatch_.buffer, 0, atoms / every, false, every);
    pointSpheres(imagePoints_, sphereBatch_.buffer, atoms, images / every, false, every);
    const int segments = int(list.segments.size()) / DrawList::SegmentFloats;
    constexpr int End = DrawList::SegmentFloats / 2;  // floats of one end
    upload(bondBatch_, list.segments.data(), segments, DrawList::SegmentFloats * Float,
           {{0, 3, GL_FLOAT}, {End * Float, 3, GL_FLOAT}, {3 * Float, 3, GL_FLOAT}}, true);
    // The same bond buffer at half a segment's stride, position then colour: segment i becomes
    // vertices 2i and 2i + 1. Its count is set from the indices below.
    point(bondLineBatch_, bondBatch_.buffer, 0, 0, End * Float, {{0, 3, GL_FLOAT}, {3 * Float, 3, GL_FLOAT}}, false);
    std::vector<GLuint> ends;
    ends.reserve(std::size_t(2 * (segments / every + 1)));
    // Samples bonds at the atoms' rate: 10 segments with every 3 give segments 0, 3, 6 and 9,
    // eight indices.
    for (int i = 0; i < segments; i += every)
        ends.insert(ends.end(), {GLuint(2 * i), GLuint(2 * i + 1)});
    // The index buffer binding is part of the vertex array's state, so lineEnds_ is bound and
    // filled while bondLineBatch_'s array is bound.
    bondLineBatch_.vao.bind();
    lineEnds_.bind();
    lineEnds_.allocate(ends.data(), int(ends.size() * sizeof(GLuint)));
    bondLineBatch_.vao.release();
    bondLineBatch_.count = int(ends.size());
    // Three floats a vertex, each two vertices one line.
    upload(lineBatch_, list.boxLines.data(), int(list.boxLines.size()) / 3, 3 * Float, {{0, 3, GL_FLOAT}}, false);
    bondRadius_ = list.bondRadius;
}

void SceneRenderer::setMarked(std::span<const Sphere> marked)
{
    uploadSpheres(markBatch_, marked);
}

void SceneRenderer::paint(const Camera& camera, int width, int height, bool lightBackground, Quality quality)
{
    if (quality == Quality::Full)
        return drawScene(camera, width, height, lightBackground, quality);
    // A smaller picture, scaled up into the frame buffer bound now.
    GLint target = 0;
    // The caller's frame buffer, window or off screen, to blit into and bind again after.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    // An 801 × 601 view draws at 400 × 300; the max keeps a one-pixel view from a zero size.
    const QSize size(std::max(width / MovingScale, 1), std::max(height / MovingScale, 1));
    // Made again only when the size changes, with depth for the depth test.
    if (!small_ || small_->size() != size)
        small_ = std::make_unique<QOpenGLFramebufferObject>(size, QOpenGLFramebufferObject::Depth);
    small_->bind();
    drawScene(camera, size.width(), size.height(), lightBackground, quality);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, small_->handle());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(target));
    // Stretches the small colour picture over the whole target with linear filtering; depth is not
    // copied.
    glBlitFramebuffer(0, 0, size.width(), size.height(), 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // Leaves the caller's frame buffer bound for both drawing and reading.
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
}

void SceneRenderer::drawScene(const Camera& camera, int width, int height, bool lightBackground, Quality quality)
{
    glViewport(0, 0, width, height);
    const QVector3D background = lightBackground ? QVector3D(0.96f, 0.96f, 0.94f) : QVector3D(0.07f, 0.08f, 0.10f);
    // Lines and outlines that read on the background.
    const QVector3D contrast = lightBackground ? QVector3D(0.08f, 0.08f, 0.1f) : QVector3D(0.62f, 0.64f, 0.7f);
    glClearColor(background.x(), background.y(), background.z(), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // The scene's own atoms, bonds and box in the front half of the depth
    // range, the periodic images behind them all.
    glDepthRange(0, 0.5);
    const QMatrix4x4 view = ToQt(camera.view());
    // Height clamped to 1 so a zero height divides by nothing worse than 1.
    const QMatrix4x4 projection = ToQt(camera.projection(double(width) / std::max(height, 1)));
    // One loop serves all six programs: a uniform a program does not declare has location -1,
    // which OpenGL ignores.
    for (QOpenGLShaderProgram* p : {&spheres_, &points_, &halos_, &bonds_, &bondLines_, &lines_}) {
        p->bind();
        p->setUniformValue("view", view);
        p->setUniformValue("projection", projection);
        p->setUniformValue("orthographic", camera.orthographic());
        p->setUniformValue("background", background);
        p->setUniformValue("outline", contrast);
        // Halos use the sphere vertex shader at 1.6 radii. Their fragments keep outward × grow
        // from 1.1 to 1.6, black up to 1.25 and the pick's colour beyond.
        p->setUniformValue("grow", p == &halos_ ? HaloGrow : 1.0f);
        // In Moving quality this is the small picture's height, so disc sizes fit it.
        p->setUniformValue("viewportHeight", float(height));
    }
    const bool moving = quality == Quality::Moving;
    // Lets PointVertex set gl_PointSize.
    glEnable(GL_PROGRAM_POINT_SIZE);
    // A sphere is an instance of one triangle; a point is one vertex.
    const auto drawAtoms = [&](Batch& spheres, Batch& points) {
        // The loop above set grow to 1 on points_; the moving discs use movingGrow_ instead.
        if (moving) {
            points_.bind();
            points_.setUniformValue("grow", movingGrow_);
            points.vao.bind();
            glDrawArrays(GL_POINTS, 0, points.count);
        } else {
            spheres_.bind();
            spheres.vao.bind();
            // Three vertices an instance: gl_VertexID 0, 1, 2 give corners (-1,-1), (3,-1) and
            // (-1,3), a triangle that covers the square from -1 to 1.
            glDrawArraysInstanced(GL_TRIANGLES, 0, 3, spheres.count);
        }
    };
    if (sphereBatch_.count > 0)
        drawAtoms(sphereBatch_, atomPoints_);
    if (bondBatch_.count > 0) {
        if (moving) {
            bondLines_.bind();
            bondLineBatch_.vao.bind();
            // Reads bondLineBatch_.count indices from the start of the index buffer held by the
            // vertex array.
            glDrawElements(GL_LINES, bondLineBatch_.count, GL_UNSIGNED_INT, nullptr);
        } else {
            bondBatch_.vao.bind();
            bonds_.bind();
            bonds_.setUniformValue("radius", bondRadius_);
            // One four-vertex strip an instance, a ribbon per bond.
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, bondBatch_.count);
        }
    }
    if (lineBatch_.count > 0) {
        lines_.bind();
        lines_.setUniformValue("colour", lightBackground ? QVector3D(0.35f, 0.35f, 0.4f) : QVector3D(0.6f, 0.6f, 0.65f));
        lineBatch_.vao.bind();
        glDrawArrays(GL_LINES, 0, lineBatch_.count);
    }
    if (imageBatch_.count > 0) {
        // Drawn with the same shaders; the sphere shader's depth formula reads gl_DepthRange, so
        // image fragments land between 0.5 and 1.
        glDepthRange(0.5, 1);
        drawAtoms(imageBatch_, imagePoints_);
    }
    // Back to the full range before the halos and before returning to the caller.
    glDepthRange(0, 1);
    if (markBatch_.count > 0) {
        // Over everything, so a picked atom is found even behind others.
        glDisable(GL_DEPTH_TEST);
        halos_.bind();
        markBatch_.vao.bind();
        glDrawArraysInstanced(GL_TRIANGLES, 0, 3, markBatch_.count);
        glEnable(GL_DEPTH_TEST);
    }
    // Unbinds the last vertex array so later calls cannot change the batches' attribute setup.
    glBindVertexArray(0);
}

} // namespace rv::view
