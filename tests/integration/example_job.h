// The dimensions of the example job in examples/ (job.nc, job.tol) and the figures they
// imply: the volume the program removes and its cutting time. Keep in step with job.nc.
#pragma once
#include <numbers>
#include "tx_math.h"

struct ExampleJob {
    // Box stock, lower corner at the origin.
    double stockX = 100.0, stockY = 80.0, stockZ = 30.0;

    // Facing with the flat end mill: zigzag passes along X, stepping along Y.
    double toolRadius = 5.0;
    double faceDepth = 1.0;
    double faceFromX = -10.0, faceToX = 110.0, faceStep = 8.0;
    int facePasses = 11;
    double faceFeed = 1200.0;

    // Pocket: rounded rectangle centred on the stock, cut from the faced top; the tool
    // plunges from the clearance height, clears the middle, then follows the contour.
    double pocketLength = 40.0, pocketWidth = 30.0, pocketCorner = 8.0, pocketDepth = 5.0;
    double plungeFromZ = 31.0, plungeFeed = 300.0, pocketFeed = 600.0;

    // Bolt circle drilled through the macro call, depth counted to the drill point.
    int holes = 6;
    double drillRadius = 4.0, drillPointHeight = 2.4; // the drill's cutting part is its point cone
    double holeDepth = 10.0, drillFromZ = 31.0, drillFeed = 150.0;

    double topZ() const { return stockZ - faceDepth; }
    double stockVolume() const { return stockX * stockY * stockZ; }

    double facingVolume() const { return stockX * stockY * faceDepth; }
    double pocketArea() const
    {
        const double rc = pocketCorner;
        return pocketLength * pocketWidth - (4.0 - kPi) * rc * rc;
    }
    double pocketVolume() const { return pocketArea() * pocketDepth; }
    // A cylinder down to where the point starts, and the point cone below it.
    double holeVolume() const
    {
        const double disc = kPi * drillRadius * drillRadius;
        return disc * (holeDepth - drillPointHeight) + disc * drillPointHeight / 3.0;
    }
    double cutVolume() const { return facingVolume() + pocketVolume() + holes * holeVolume(); }

    // Feed path lengths (mm) per feed (mm/min) give the cutting time in minutes.
    double facingLength() const { return facePasses * (faceToX - faceFromX) + (facePasses - 1) * faceStep; }
    double pocketPlungeLength() const { return plungeFromZ - (topZ() - pocketDepth); }
    double pocketPathLength() const
    {
        const double halfX = pocketLength / 2.0 - toolRadius, halfY = pocketWidth / 2.0 - toolRadius;
        const double arc = pocketCorner - toolRadius;
        const double middle = 2.0 * (halfX - toolRadius); // clears the band the contour misses
        const double contour = 4.0 * (halfX - arc) + 4.0 * (halfY - arc) + 2.0 * kPi * arc;
        return middle + toolRadius + contour;
    }
    double drillLength() const { return holes * (drillFromZ - (topZ() - holeDepth)); }
    double cuttingTime() const
    {
        return facingLength() / faceFeed + pocketPlungeLength() / plungeFeed + pocketPathLength() / pocketFeed +
               drillLength() / drillFeed;
    }
};
