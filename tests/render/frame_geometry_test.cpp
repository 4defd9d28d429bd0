#include <gtest/gtest.h>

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
    frame.Append(cube, 0, 1, model, kIdentity, mapping, paint);  // the -x face
    frame.Append(cube, 3, 1, model, kIdentity, mapping, paint);  // the +y face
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
    frame.Append(cube, 0, -1, model, kIdentity, mapping, paint);
    EXPECT_EQ(frame.Vertices().size(), 24u) << "a face count below 0 takes the whole box";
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
