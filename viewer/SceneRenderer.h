#pragma once
// Draws a DrawList with OpenGL 3.3 core: atoms as ray-cast sphere impostors
// (one instanced triangle per atom, depth written per fragment), bonds as
// camera-facing ribbons shaded like cylinders, the region as lines. The same
// code draws in the window and off screen.
#include "viewer/core/Camera.h"
#include "viewer/core/DrawList.h"

#include <QOpenGLBuffer>
#include <QOpenGLExtraFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>
#include <QString>

#include <memory>

namespace rv::view {

class SceneRenderer : protected QOpenGLExtraFunctions {
public:
    // With the context current. False (and the log in error()) when the
    // shaders do not build.
    bool initialize();
    QString error() const { return error_; }

    void setDrawList(const DrawList& list);
    void paint(const Camera& camera, int width, int height, bool lightBackground);

private:
    struct Batch {
        QOpenGLVertexArrayObject vao;
        QOpenGLBuffer buffer{QOpenGLBuffer::VertexBuffer};
        int count = 0;
    };
    bool build(QOpenGLShaderProgram& program, const char* vertex, const char* fragment);
    // An attribute: its offset in bytes, its number of components, GL_FLOAT
    // or GL_UNSIGNED_BYTE (read as 0-1).
    struct Attribute {
        int offset, size;
        GLenum type;
    };
    void setUpBatch(Batch& batch, const void* data, int count, int itemBytes, std::initializer_list<Attribute> attributes,
                    bool instanced);

    QOpenGLShaderProgram spheres_, bonds_, lines_;
    Batch sphereBatch_, bondBatch_, lineBatch_;
    float bondRadius_ = 0;
    QString error_;
};

} // namespace rv::view
