#pragma once
// Draws a DrawList with OpenGL 3.3 core: atoms as ray-cast sphere impostors
// (one instanced triangle per atom, depth written per fragment) with an
// outline, bonds as camera-facing ribbons shaded like cylinders, the region
// as lines, halos round the picked atoms. The same code draws in the window
// and off screen.
//
// Periodic images lie in a depth layer behind the scene's own atoms, so they
// show only where no atom is, faded towards the background.
//
// While the view moves, Quality::Moving draws a lighter picture: a quarter
// of the pixels scaled up, atoms as flat discs (one point each), bonds as
// lines, both drawn without instancing, and of a large scene only a sample
// of the atoms and bonds. Nothing in it is particular to one kind of
// graphics card.
#include "viewer/core/Camera.h"
#include "viewer/core/DrawList.h"

#include <QOpenGLBuffer>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>
#include <QString>

#include <memory>
#include <span>

namespace rv::view {

enum class Quality { Full, Moving };

// Halo colours of the first and the second picked atom.
inline constexpr Rgb FirstPickColour{255, 200, 0};
inline constexpr Rgb SecondPickColour{0, 200, 255};

class SceneRenderer : protected QOpenGLExtraFunctions {
public:
    ~SceneRenderer();
    // With the context current. False (and the log in error()) when the
    // shaders do not build.
    bool initialize();
    QString error() const { return error_; }

    // Hands a scene to the graphics card: once a scene, not once a frame.
    void setDrawList(const DrawList& list);
    // Spheres to draw a halo round (in the colour each carries).
    void setMarked(std::span<const Sphere> marked);
    // Draws into the frame buffer bound now.
    void paint(const Camera& camera, int width, int height, bool lightBackground, Quality quality = Quality::Full);

private:
    // An attribute: its offset in bytes, its number of components, GL_FLOAT
    // or GL_UNSIGNED_BYTE (read as 0-1).
    struct Attribute {
        int offset, size;
        GLenum type;
    };
    struct Batch {
        QOpenGLVertexArrayObject vao;
        QOpenGLBuffer buffer{QOpenGLBuffer::VertexBuffer};
        int count = 0;
    };
    bool build(QOpenGLShaderProgram& program, const char* vertex, const char* fragment);
    // Sets up `batch` to read `count` items from `buffer` (filled already),
    // from item `first` on.
    void point(Batch& batch, QOpenGLBuffer& buffer, std::size_t firstByte, int count, int strideBytes,
               std::initializer_list<Attribute> attributes, bool instanced);
    void upload(Batch& batch, const void* data, int count, int itemBytes, std::initializer_list<Attribute> attributes,
                bool instanced);
    // Every `every`-th sphere from sphere `first` on.
    void pointSpheres(Batch& batch, QOpenGLBuffer& buffer, int first, int count, bool instanced, int every);
    void uploadSpheres(Batch& batch, std::span<const Sphere> spheres);
    void drawScene(const Camera& camera, int width, int height, bool lightBackground, Quality quality);

    QOpenGLShaderProgram spheres_, points_, halos_, bonds_, bondLines_, lines_;
    // The atoms and their images as instances of a triangle, and the same
    // bytes read as points (one vertex an atom, not an instance: far cheaper
    // where vertices are processed by the processor).
    Batch sphereBatch_, imageBatch_, atomPoints_, imagePoints_;
    // The bonds as instances of a ribbon, and the same bytes as lines (of
    // the ends in lineEnds_).
    Batch bondBatch_, bondLineBatch_;
    QOpenGLBuffer lineEnds_{QOpenGLBuffer::IndexBuffer};
    float movingGrow_ = 1;  // the moving picture's discs, when it leaves atoms out
    Batch lineBatch_, markBatch_;
    float bondRadius_ = 0;
    std::unique_ptr<QOpenGLFramebufferObject> small_;  // the moving picture's target
    QString error_;
};

} // namespace rv::view
