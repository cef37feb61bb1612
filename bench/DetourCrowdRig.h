/*
 * Runs a Detour crowd over a navigation mesh that Recast builds from the city's rectangles. The
 * constructor does all the set-up; after that a caller adds agents, gives them targets, advances
 * time with Update and reads positions back. The agent index returned by AddAgent is the handle
 * for the other calls. The mesh, the query and the crowd are raw Detour objects owned by the rig,
 * and the last two work on the first.
 */
#pragma once

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "CityFixture.h"

// DetourCrowd on a Recast navigation mesh of the same city, as the reference the crowd system is
// measured against. The mesh is built from the map's ground with the buildings cut out and the
// same clearance eroded around them; Recast's x/z plane is the map's x/y.
class DetourCrowdRig {
 public:
  // The mesh must exist before the query and the crowd are initialised with it. clearance shapes
  // the mesh, while agentRadius tells the crowd the largest radius its agents will have; 2048
  // limits the nodes of one path search.
  DetourCrowdRig(const CityFixture& city, float clearance, int maxAgents, float agentRadius) {
    BuildNavMesh(city, clearance);
    query_ = dtAllocNavMeshQuery();
    if (dtStatusFailed(query_->init(nav_, 2048))) throw std::runtime_error("navmesh query init");
    crowd_ = dtAllocCrowd();
    if (!crowd_->init(maxAgents, agentRadius, nav_)) throw std::runtime_error("dtCrowd init");
    // The four avoidance settings of Recast's own demo; agents use the best one (3), as there.
    dtObstacleAvoidanceParams params;
    // Starting from the crowd's own defaults keeps the fields not set here. The same struct is
    // then changed step by step, so the order counts: as divisions, rings and depth, the slots get
    // 5/2/1, 5/2/2, 7/2/3 and 7/3/3.
    std::memcpy(&params, crowd_->getObstacleAvoidanceParams(0), sizeof(params));
    params.velBias = 0.5f;
    params.adaptiveDivs = 5;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 1;
    crowd_->setObstacleAvoidanceParams(0, &params);
    params.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(1, &params);
    params.adaptiveDivs = 7;
    params.adaptiveDepth = 3;
    crowd_->setObstacleAvoidanceParams(2, &params);
    params.adaptiveRings = 3;
    crowd_->setObstacleAvoidanceParams(3, &params);
  }
  ~DetourCrowdRig() {
    // Freed in the reverse order of creation, so the mesh outlives the two objects that point to
    // it.
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(nav_);
  }
  // A copy would hold the same raw pointers and free them a second time.
  DetourCrowdRig(const DetourCrowdRig&) = delete;
  DetourCrowdRig& operator=(const DetourCrowdRig&) = delete;

  // Recast's demo defaults for a walker of this radius and speed.
  int AddAgent(Vec2 position, float radius, float maxSpeed) {
    // Zeroing also selects query filter 0, the one NearestMeshPoint searches with, so agents and
    // targets accept the same polygons.
    dtCrowdAgentParams ap{};
    ap.radius = radius;
    ap.height = 1.f;
    ap.maxAcceleration = 8.f;
    ap.maxSpeed = maxSpeed;
    // Both ranges grow with the radius: at 0.2 an agent looks 2.4 units around for neighbours and
    // 6 units along its path for shortcuts.
    ap.collisionQueryRange = radius * 12.f;
    ap.pathOptimizationRange = radius * 30.f;
    ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                     DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    ap.obstacleAvoidanceType = 3;
    ap.separationWeight = 2.f;
    const float p[3] = {position.x, 0.f, position.y};
    // Detour returns -1 when all maxAgents places are taken.
    return crowd_->addAgent(p, &ap);
  }

  // Sends an agent to the point of the mesh nearest to `target` (a building's centre lands on the
  // building's edge, as for the crowd system, though not always on the same side of a building
  // that is nearly square). Returns that point.
  Vec2 RequestTarget(int agent, Vec2 target) {
    dtPolyRef ref = 0;
    const Vec2 nearest = NearestMeshPoint(target, &ref);
    const float p[3] = {nearest.x, 0.f, nearest.y};
    // A ref of 0 means no polygon was near enough. No request is made then, and the point returned
    // is the target itself.
    if (ref != 0) crowd_->requestMoveTarget(agent, ref, p);
    return nearest;
  }

  Vec2 NearestMeshPoint(Vec2 target, dtPolyRef* polygon = nullptr) const {
    const float centre[3] = {target.x, 0.f, target.y};
    const float extents[3] = {10.f, 2.f, 10.f};
    dtPolyRef ref = 0;
    // Starts as the target, so that the caller gets its own point back when the search finds
    // nothing. The extents reach 10 units to each side, far more than from a building's centre to
    // its edge.
    float nearest[3] = {target.x, 0.f, target.y};
    query_->findNearestPoly(centre, extents, crowd_->getFilter(0), &ref, nearest);
    if (polygon != nullptr) *polygon = ref;
    return {nearest[0], nearest[2]};
  }

  void Update(float dt) { crowd_->update(dt, nullptr); }

  [[nodiscard]] Vec2 Position(int agent) const {
    const dtCrowdAgent* a = crowd_->getAgent(agent);
    return {a->npos[0], a->npos[2]};
  }
  [[nodiscard]] int PolygonCount() const { return polygons_; }

 private:
  void BuildNavMesh(const CityFixture& city, float clearance) {
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = 0.1f;
    cfg.ch = 0.1f;
    cfg.walkableSlopeAngle = 45.f;
    cfg.walkableHeight = 10;
    cfg.walkableClimb = 2;
    // Recast counts in cells here, and rounding up keeps the gap from falling short: a clearance
    // of 0.25 is 2.5 cells and becomes 3. The height of 10 cells and the climb of 2 match the 1.0
    // and 0.2 units given to Detour below.
    cfg.walkableRadius = static_cast<int>(std::ceil(clearance / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas are in cells: isolated regions under 64 cells (0.64 square units) are dropped, and
    // those under 400 are merged into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    const Rect& m = city.map;
    const float verts[12] = {m.x, 0.f,           m.y, m.x + m.width,  0.f,
                             m.y, m.x + m.width, 0.f, m.y + m.height, m.x,
                             0.f, m.y + m.height};
    // This winding makes the normals point up. Reversed, the slope test would find no walkable
    // ground.
    const int tris[6] = {0, 2, 1, 0, 3, 2};
    rcCalcBounds(verts, 4, cfg.bmin, cfg.bmax);
    // The flat ground has bounds of no height, so they are widened after rcCalcBounds has written
    // them. The building boxes below span the same heights.
    cfg.bmin[1] = -1.f;
    cfg.bmax[1] = 2.f;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcHeightfield* solid = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    unsigned char areas[2] = {0, 0};
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, 4, tris, 2, areas);
    rcRasterizeTriangles(&ctx, verts, 4, tris, areas, 2, *solid, cfg.walkableClimb);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf);
    rcFreeHeightField(solid);
    for (const Rect& b : city.buildings) {
      const float bmin[3] = {b.x, -1.f, b.y};
      const float bmax[3] = {b.x + b.width, 2.f, b.y + b.height};
      rcMarkBoxArea(&ctx, bmin, bmax, RC_NULL_AREA, *chf);
    }
    // Must follow the marking of the buildings, because it eats into the ground around whatever is
    // unwalkable by then, and along the map's edge. With 3 cells, a building 2.0 wide leaves a
    // hole about 2.6 wide.
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    rcContourSet* contours = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours);
    rcPolyMesh* mesh = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh);
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                          *detail);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(contours);
    // Recast leaves the flags at 0, and Detour's filter passes only polygons that share a flag
    // with it; without this no search would find any.
    for (int i = 0; i < mesh->npolys; ++i) mesh->flags[i] = 1;
    polygons_ = mesh->npolys;

    dtNavMeshCreateParams params{};
    params.verts = mesh->verts;
    params.vertCount = mesh->nverts;
    params.polys = mesh->polys;
    params.polyAreas = mesh->areas;
    params.polyFlags = mesh->flags;
    params.polyCount = mesh->npolys;
    params.nvp = mesh->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = 1.f;
    params.walkableRadius = clearance;
    params.walkableClimb = 0.2f;
    rcVcopy(params.bmin, mesh->bmin);
    rcVcopy(params.bmax, mesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    const bool built = dtCreateNavMeshData(&params, &data, &size);
    // params only borrows the arrays of both meshes, so they have to live until the tile data is
    // built. Freeing them before the check covers the failing path too.
    rcFreePolyMesh(mesh);
    rcFreePolyMeshDetail(detail);
    if (!built) throw std::runtime_error("Recast could not build the city's navigation mesh");
    nav_ = dtAllocNavMesh();
    // DT_TILE_FREE_DATA hands data over to the navigation mesh, which releases it when it is freed
    // itself.
    if (dtStatusFailed(nav_->init(data, size, DT_TILE_FREE_DATA))) {
      throw std::runtime_error("Detour could not load the city's navigation mesh");
    }
  }

  dtNavMesh* nav_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  int polygons_ = 0;
};
