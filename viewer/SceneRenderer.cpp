#include "viewer/SceneRenderer.h"

#include <QMatrix4x4>

#include <cstddef>

namespace rv::view {

namespace {

// The corners of an instance are not stored: they follow from gl_VertexID.
const char* const SphereVertex = R"(#version 330 core
layout(location = 0) in vec4 centreRadius;
layout(location = 1) in vec3 colour;
uniform mat4 view;
uniform mat4 projection;
uniform bool orthographic;
// The same at every corner: flat, so only vPoint is interpolated.
flat out vec3 vCentre;
flat out float vRadius;
flat out vec3 vColour;
out vec3 vPoint;
void main() {
    // One triangle round the square the sphere's outline lies in: a million
    // atoms cost a million triangles, and the cost of a small triangle is
    // its setup, not its pixels.
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec3 c = (view * vec4(centreRadius.xyz, 1.0)).xyz;
    float r = centreRadius.w;
    vCentre = c;
    vRadius = r;
    vColour = colour;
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
            vPoint = vec3(0.0);
            gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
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

const char* const SphereFragment = R"(#version 330 core
#extension GL_ARB_conservative_depth : enable
#ifdef GL_ARB_conservative_depth
layout(depth_greater) out float gl_FragDepth;
#endif
flat in vec3 vCentre;
flat in float vRadius;
flat in vec3 vColour;
in vec3 vPoint;
uniform mat4 projection;
uniform bool orthographic;
out vec4 fragColour;
void main() {
    vec3 origin = orthographic ? vec3(vPoint.xy, 0.0) : vec3(0.0);
    vec3 dir = orthographic ? vec3(0.0, 0.0, -1.0) : normalize(vPoint);
    vec3 oc = origin - vCentre;
    float b = dot(oc, dir);
    float disc = b * b - (dot(oc, oc) - vRadius * vRadius);
    if (disc < 0.0)
        discard;
    vec3 hit = origin + (-b - sqrt(disc)) * dir;
    vec3 n = (hit - vCentre) / vRadius;
    vec3 light = normalize(vec3(0.4, 0.5, 1.0));
    float diffuse = max(dot(n, light), 0.0);
    float specular = pow(max(dot(reflect(-light, n), -dir), 0.0), 40.0);
    fragColour = vec4(vColour * (0.3 + 0.7 * diffuse) + vec3(0.25 * specular), 1.0);
    vec4 clip = projection * vec4(hit, 1.0);
    gl_FragDepth = 0.5 * clip.z / clip.w + 0.5;
}
)";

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

const char* const BondFragment = R"(#version 330 core
in vec3 vColour;
in float vAcross;
out vec4 fragColour;
void main() {
    float facing = sqrt(max(1.0 - vAcross * vAcross, 0.0));
    fragColour = vec4(vColour * (0.3 + 0.7 * facing), 1.0);
}
)";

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

QMatrix4x4 ToQt(const rv::view::Mat4& m)
{
    // QMatrix4x4 takes rows; Mat4 is column-major.
    return QMatrix4x4(m.data()).transposed();
}

} // namespace

bool SceneRenderer::build(QOpenGLShaderProgram& program, const char* vertex, const char* fragment)
{
    if (!program.addShaderFromSourceCode(QOpenGLShader::Vertex, vertex) ||
        !program.addShaderFromSourceCode(QOpenGLShader::Fragment, fragment) || !program.link()) {
        error_ = program.log();
        return false;
    }
    return true;
}

bool SceneRenderer::initialize()
{
    initializeOpenGLFunctions();
    for (Batch* b : {&sphereBatch_, &bondBatch_, &lineBatch_}) {
        b->vao.create();
        b->buffer.create();
        b->buffer.setUsagePattern(QOpenGLBuffer::DynamicDraw);
    }
    return build(spheres_, SphereVertex, SphereFragment) && build(bonds_, BondVertex, BondFragment) &&
           build(lines_, LineVertex, LineFragment);
}

void SceneRenderer::setUpBatch(Batch& batch, const void* data, int count, int itemBytes,
                               std::initializer_list<Attribute> attributes, bool instanced)
{
    batch.vao.bind();
    batch.buffer.bind();
    batch.buffer.allocate(data, count * itemBytes);
    GLuint location = 0;
    for (const Attribute& a : attributes) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, a.size, a.type, a.type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE, itemBytes,
                              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(a.offset)));
        glVertexAttribDivisor(location, instanced ? 1 : 0);
        ++location;
    }
    batch.count = count;
    batch.vao.release();
}

void SceneRenderer::setDrawList(const rv::view::DrawList& list)
{
    using rv::view::DrawList;
    using rv::view::Sphere;
    constexpr int Float = sizeof(float);
    setUpBatch(sphereBatch_, list.spheres.data(), int(list.spheres.size()), sizeof(Sphere),
               {{offsetof(Sphere, x), 4, GL_FLOAT}, {offsetof(Sphere, colour), 3, GL_UNSIGNED_BYTE}}, true);
    setUpBatch(bondBatch_, list.segments.data(), int(list.segments.size()) / DrawList::SegmentFloats,
               DrawList::SegmentFloats * Float, {{0, 3, GL_FLOAT}, {3 * Float, 3, GL_FLOAT}, {6 * Float, 3, GL_FLOAT}}, true);
    setUpBatch(lineBatch_, list.boxLines.data(), int(list.boxLines.size()) / 3, 3 * Float, {{0, 3, GL_FLOAT}}, false);
    bondRadius_ = list.bondRadius;
}

void SceneRenderer::paint(const rv::view::Camera& camera, int width, int height, bool lightBackground)
{
    glViewport(0, 0, width, height);
    if (lightBackground)
        glClearColor(0.96f, 0.96f, 0.94f, 1.0f);
    else
        glClearColor(0.07f, 0.08f, 0.10f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    const QMatrix4x4 view = ToQt(camera.view());
    const QMatrix4x4 projection = ToQt(camera.projection(double(width) / std::max(height, 1)));
    for (QOpenGLShaderProgram* p : {&spheres_, &bonds_}) {
        p->bind();
        p->setUniformValue("view", view);
        p->setUniformValue("projection", projection);
        p->setUniformValue("orthographic", camera.orthographic());
    }
    if (sphereBatch_.count > 0) {
        spheres_.bind();
        sphereBatch_.vao.bind();
        glDrawArraysInstanced(GL_TRIANGLES, 0, 3, sphereBatch_.count);
    }
    if (bondBatch_.count > 0) {
        bonds_.bind();
        bonds_.setUniformValue("radius", bondRadius_);
        bondBatch_.vao.bind();
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, bondBatch_.count);
    }
    if (lineBatch_.count > 0) {
        lines_.bind();
        lines_.setUniformValue("view", view);
        lines_.setUniformValue("projection", projection);
        lines_.setUniformValue("colour", lightBackground ? QVector3D(0.35f, 0.35f, 0.4f) : QVector3D(0.6f, 0.6f, 0.65f));
        lineBatch_.vao.bind();
        glDrawArrays(GL_LINES, 0, lineBatch_.count);
    }
    glBindVertexArray(0);
}

} // namespace rv::view
