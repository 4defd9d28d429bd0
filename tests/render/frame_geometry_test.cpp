#include <gtest/gtest.h>

#include <algorithm>

#include "app/render/FrameGeometry.h"

namespace dh::test {
namespace {

constexpr float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// A 2 x 1 x 4 box standing at x = 5: its faces in world space, textured by metres on each face.
TEST(FrameGeometryTest, AppendsTheChosenFacesInWorldSpaceWithTheirOwnVertices) {
    MeshData cube = BuildMesh("cube");
    Mat4 model = Mat4::TRS({5, 0, 0}, Quaternion::Identity(), {2, 1, 4});
    SurfaceMapping mapping;
    mapping.size = {2, 1, 4};
    mapping.tileInverseU = mapping.tileInverseV = 0.5f;
    SurfacePaint paint;
    paint.tint = {0.2f, 0.3f, 0.4f};
    FrameGeometry frame;
    frame.Append(cube, FrameGeometry::FaceRange(0, 1), model, kIdentity, mapping, paint);  // the -x face
    frame.Append(cube, FrameGeometry::FaceRange(3, 1), model, kIdentity, mapping, paint);  // the +y face
    ASSERT_EQ(frame.Vertices().size(), 8u) << "four corners a face, no others";
    ASSERT_EQ(frame.Indices().size(), 12u);
    for (int i = 0; i < 6; ++i) EXPECT_LT(frame.Indices()[i], 4u) << "the first face uses its own corners";
    for (int i = 6; i < 12; ++i) EXPECT_GE(frame.Indices()[i], 4u) << "the second face's are moved past them";
    for (int i = 0; i < 4; ++i) {
        const FrameGeometry::Vertex& side = frame.Vertices()[i];
        EXPECT_FLOAT_EQ(side.px, 4.0f);
        EXPECT_FLOAT_EQ(side.nx, -1.0f);
        EXPECT_FLOAT_EQ(side.r, 0.2f);
        const FrameGeometry::Vertex& top = frame.Vertices()[4 + i];
        EXPECT_FLOAT_EQ(top.py, 0.5f);
        // The top's texture runs over its 2 x 4 metres in x and z, a repeat every 2 metres.
        EXPECT_FLOAT_EQ(top.u, (top.px - 5.0f) * 0.5f);
        EXPECT_FLOAT_EQ(top.v, top.pz * 0.5f);
    }
    frame.Clear();
    frame.Append(cube, FrameGeometry::kAllFaces, model, kIdentity, mapping, paint);
    EXPECT_EQ(frame.Vertices().size(), 24u) << "every face's bit takes the whole box";
}

// Only a box's faces turned toward a point go in: from a corner's side three, from in front of a
// face one, from a face's own plane none of that face, and the same under a mirroring scale.
TEST(FrameGeometryTest, FacesTowardAPointAreTheOnesItSees) {
    // The faces' bits: -x 1, +x 2, -y 4, +y 8, -z 16, +z 32.
    struct Case {
        Vector3 scale, point;
        unsigned faces;
    };
    const Case cases[] = {
        {{2, 1, 4}, {10, 0, 0}, 0x02},          // beyond +x
        {{2, 1, 4}, {-10, 5, -10}, 0x01 | 0x08 | 0x10},  // off the -x, +y, -z corner
        {{2, 1, 4}, {6, 0.5f, 0}, 0x00},        // in the plane of the top, level with it: edge-on
        {{2, 1, 4}, {5, 0, 0}, 0x00},           // inside
        {{-2, 1, 4}, {10, 0, 0}, 0x01},         // mirrored in x: the mesh's -x face now looks to +x
    };
    for (const Case& c : cases) {
        Mat4 model = Mat4::TRS({5, 0, 0}, Quaternion::Identity(), c.scale);
        float normal[9];
        // The inverse transpose of a scale: one over each factor.
        const float n[9] = {1 / c.scale.x, 0, 0, 0, 1 / c.scale.y, 0, 0, 0, 1 / c.scale.z};
        std::copy(n, n + 9, normal);
        EXPECT_EQ(FrameGeometry::FacesToward(model, normal, c.point), c.faces)
            << "scale " << c.scale.x << " from " << c.point.x << " " << c.point.y << " " << c.point.z;
    }
    // A whole box with only two of its faces chosen has those faces' vertices and no others.
    MeshData cube = BuildMesh("cube");
    FrameGeometry::Run run;
    FrameGeometry::Build(cube, 0x01 | 0x20, Mat4::TRS({0, 0, 0}, Quaternion::Identity(), {1, 1, 1}), kIdentity, {}, {},
                         run);
    ASSERT_EQ(run.vertices.size(), 8u);
    EXPECT_FLOAT_EQ(run.vertices[0].nx, -1.0f);
    EXPECT_FLOAT_EQ(run.vertices[4].nz, 1.0f);
    for (std::uint32_t i : run.indices) EXPECT_LT(i, 8u);
}

// A box cut for light per vertex is cut only on the faces named: the +x face of a 4 x 2 x 3 grid
// spans y and z in 2 x 3 cells, every other face stays one cell, and the faces keep their order.
TEST(FrameGeometryTest, AGridBoxIsCutOnlyOnTheFacesNamed) {
    MeshData whole = BuildGridMesh("cube", 4, 2, 3);
    MeshData one = BuildGridMesh("cube", 4, 2, 3, 0x02);
    ASSERT_EQ(one.faceStarts.size(), 7u);
    auto faceIndices = [](const MeshData& m, int f) { return m.faceStarts[f + 1] - m.faceStarts[f]; };
    EXPECT_EQ(faceIndices(one, 1), 2 * 3 * 6) << "+x: 2 x 3 cells of two triangles";
    for (int f : {0, 2, 3, 4, 5}) EXPECT_EQ(faceIndices(one, f), 6) << "face " << f << " is one cell";
    EXPECT_EQ(faceIndices(whole, 1), faceIndices(one, 1));
    EXPECT_EQ(faceIndices(whole, 3), 4 * 3 * 6) << "+y spans z and x";
    EXPECT_EQ(one.vertices.size(), 5u * 4 + 3 * 4) << "a one-cell face has its four corners";
}

TEST(FrameGeometryTest, RoundShapesAreCutAsFinelyAsTheyShow) {
    struct Case {
        float extent, distance;
        int detail;
    };
    const Case cases[] = {{0.1f, 3.0f, 0}, {0.5f, 3.0f, 1}, {1.0f, 1.5f, kFinest}, {0.3f, 0.0f, kFinest}};
    for (const Case& c : cases)
        EXPECT_EQ(RoundDetail(c.extent, c.distance), c.detail) << c.extent << " m at " << c.distance << " m";
    for (const char* shape : {"sphere", "cylinder"})
        for (int detail = 0; detail < kFinest; ++detail)
            EXPECT_LT(BuildMesh(shape, detail).vertices.size(), BuildMesh(shape, detail + 1).vertices.size()) << shape;
}

}  // namespace
}  // namespace dh::test
