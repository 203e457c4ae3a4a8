#pragma once
#include "Image.h"

#include <string>
#include <vector>

namespace datagen
{
struct CutOptions
{
    int columns = 4;
    int rows = 3;
    unsigned seed = 1;
    int iconSize = 90;        // the longer side of a tape icon, at most
    bool centreOrigin = true; // places relative to the picture's centre, else its upper-left corner
    // The level loader takes (workspace - scene) / 2 off every place it reads,
    // so the file carries that offset added.
    int workspaceWidth = 800, workspaceHeight = 620;
    int sceneWidth = 1024, sceneHeight = 768;
    // How the shared edges are cut: 0 round bumps, 1 knobbed tabs, 2 gentle
    // S-curves, 3 a mix of all three.
    int edgeStyle = 0;
    bool pinked = false; // inner edges zigzag as if cut with pinking shears
    int stitchInset = 0; // > 0: a running stitch this far inside every outline
    Rgba thread = {245, 236, 214, 255};
};

struct Piece
{
    int id = 0;
    Image object; // the picture inside the outline, transparent outside
    Image volume; // the raised edge, same size and place as the object
    Image icon;   // the object scaled down for the tape
    int left = 0; // the object's upper-left corner in the picture
    int top = 0;
    float x = 0;                     // the object's centre by the origin of the options, plus the
    float y = 0;                     // loader's offset (workspace - scene) / 2: the scene file's values
    float width45 = 0, height45 = 0; // outline's bounding box turned by 45 degrees
    float width90 = 0, height90 = 0; // and by 90
    std::vector<float> outline;      // x, y pairs in picture coordinates
};

// Cuts the picture into columns x rows patches with rounded tabs on their
// shared edges (every tab fits the hole of its neighbour, so the pieces put
// together give the picture back). Numbered row by row from 0. Throws
// std::invalid_argument for a grid the picture cannot hold.
std::vector<Piece> CutPicture(const Image& picture, const CutOptions& options);

// The level's scene file: one "object" per piece with "id", "x", "y",
// "volumeX", "volumeY", "static", "width_45", "height_45", "width_90",
// "height_90"; ids listed in staticIds get "static" 1.
std::string SceneXml(const std::vector<Piece>& pieces, int pictureWidth, int pictureHeight,
                     const std::vector<int>& staticIds);
} // namespace datagen
