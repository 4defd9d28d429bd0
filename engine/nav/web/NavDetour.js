// The browser's navigation backend: Recast and Detour compiled to WebAssembly (the npm package
// @recast-navigation/wasm), which the page instantiates before the game starts and leaves in
// globalThis.DarkhouseRecast. Every step is the desktop builder's (engine/nav/NavMeshBuilder.cpp)
// and its agents' (NavAgentCore.cpp), with the same numbers, so that the Doctor finds the same
// doorways in both builds. The binding leaves out the path corridor's movement methods, so the
// corridor here keeps its polygon list the way Detour's dtPathCorridor does (findCorners,
// movePosition, dtMergeCorridorStartMoved) around the library's own queries.

var NavDetourLibrary = {
  $DH_NAV: {
    meshes: [null],
    corridors: [null],
    FAILURE: 0x80000000,
    STRAIGHTPATH_OFFMESH: 4,
    MIN_TARGET_DIST: 0.01,
    MAX_PATH: 256,
    MAX_CORNERS: 128,
    AREA_FLAGS: 0x7fff,
    LOCKED_FLAG: 0x8000,
    rc: function () {
      var rc = globalThis['DarkhouseRecast'];
      if (!rc) throw new Error('the navigation library did not load');
      return rc;
    },
    vec: function (ptr) {
      return [HEAPF32[ptr >> 2], HEAPF32[(ptr >> 2) + 1], HEAPF32[(ptr >> 2) + 2]];
    },
    put: function (ptr, v) {
      HEAPF32[ptr >> 2] = v[0];
      HEAPF32[(ptr >> 2) + 1] = v[1];
      HEAPF32[(ptr >> 2) + 2] = v[2];
    },
    // Detour works in single precision; points handed back are rounded as it would store them.
    f32: function (v) {
      return [Math.fround(v[0]), Math.fround(v[1]), Math.fround(v[2])];
    },
    failed: function (status) {
      return (status & DH_NAV.FAILURE) !== 0;
    },
    add: function (table, item) {
      for (var i = 1; i < table.length; ++i)
        if (!table[i]) {
          table[i] = item;
          return i;
        }
      table.push(item);
      return table.length - 1;
    },
    filter: function (rc, areaMask) {
      var f = new rc.dtQueryFilter();
      f.setIncludeFlags(areaMask & DH_NAV.AREA_FLAGS);
      f.setExcludeFlags(DH_NAV.LOCKED_FLAG);
      return f;
    },
    nearest: function (mesh, center, half, filter) {
      var rc = DH_NAV.rc();
      var ref = new rc.UnsignedIntRef();
      var point = new rc.Vec3(center[0], center[1], center[2]);
      var over = new rc.BoolRef();
      var status = mesh.query.findNearestPoly(center, half, filter, ref, point, over);
      var found = { ref: DH_NAV.failed(status) ? 0 : ref.value >>> 0, point: [point.x, point.y, point.z] };
      rc.destroy(ref);
      rc.destroy(point);
      rc.destroy(over);
      return found;
    },
    dist: function (a, b) {
      var dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
      return Math.fround(Math.sqrt(dx * dx + dy * dy + dz * dz));
    },
    build: function (c, vertices, triangles, doorways) {
      var rc = DH_NAV.rc();
      var recast = new rc.Recast();
      var ctx = new rc.rcContext();
      ctx.enableLog(false);
      ctx.enableTimer(false);
      var owned = [];
      function own(o) { owned.push(o); return o; }
      function check(ok, stage) {
        if (!ok) throw new Error('the navigation mesh build failed at ' + stage);
      }
      try {
        var verts = own(new rc.FloatArray());
        verts.copy(vertices, vertices.length);
        var tris = own(new rc.IntArray());
        tris.copy(triangles, triangles.length);
        var nv = vertices.length / 3, nt = triangles.length / 3;
        var bounds = recast.calcBounds(verts, nv);
        var bmin = [bounds.get_bmin(0), bounds.get_bmin(1), bounds.get_bmin(2)];
        var bmax = [bounds.get_bmax(0), bounds.get_bmax(1), bounds.get_bmax(2)];
        var grid = recast.calcGridSize(bmin, bmax, c.cs);

        var solid = recast.allocHeightfield();
        check(solid && recast.createHeightfield(ctx, solid, grid.width, grid.height, bmin, bmax, c.cs, c.ch), 'the height field');
        var areas = own(new rc.UnsignedCharArray());
        areas.copy(new Array(nt).fill(0), nt);
        recast.markWalkableTriangles(ctx, c.walkableSlopeAngle, verts, nv, tris, nt, areas);
        check(recast.rasterizeTriangles(ctx, verts, nv, tris, areas, nt, solid, c.walkableClimb), 'rasterising');
        recast.filterLowHangingWalkableObstacles(ctx, c.walkableClimb, solid);
        recast.filterLedgeSpans(ctx, c.walkableHeight, c.walkableClimb, solid);
        recast.filterWalkableLowHeightSpans(ctx, c.walkableHeight, solid);

        var chf = recast.allocCompactHeightfield();
        var compact = chf && recast.buildCompactHeightfield(ctx, c.walkableHeight, c.walkableClimb, solid, chf);
        recast.freeHeightfield(solid);
        check(compact, 'the compact height field');
        check(recast.erodeWalkableArea(ctx, c.walkableRadius, chf), 'keeping clear of walls');
        for (var i = 0; i < doorways.length; ++i) {
          var box = own(new rc.FloatArray());
          box.copy(doorways[i].corners, 12);
          recast.markConvexPolyArea(ctx, box, 4, doorways[i].minY, doorways[i].maxY, i + 1, chf);
        }
        check(recast.buildDistanceField(ctx, chf), 'the distance field');
        check(recast.buildRegions(ctx, chf, 0, c.minRegionArea, c.mergeRegionArea), 'the regions');
        var contours = recast.allocContourSet();
        // 1: Recast's default of tessellating wall edges, as the desktop's call gets it.
        check(contours && recast.buildContours(ctx, chf, c.maxSimplificationError, c.maxEdgeLen, contours, 1), 'the contours');
        var polys = recast.allocPolyMesh();
        check(polys && recast.buildPolyMesh(ctx, contours, c.maxVertsPerPoly, polys), 'the polygons');
        recast.freeContourSet(contours);
        var detail = recast.allocPolyMeshDetail();
        check(detail && recast.buildPolyMeshDetail(ctx, polys, chf, c.detailSampleDist, c.detailSampleMaxError, detail), 'the detail mesh');
        recast.freeCompactHeightfield(chf);
        if (polys.get_npolys() === 0) throw new Error('the navigation geometry has no floor an agent fits on');
        if (polys.get_nverts() >= 0xffff) throw new Error('the navigation mesh has too many vertices');
        // Lowered by a cell height, the polygons lie on the floor itself (as on the desktop).
        for (var v = 0; v < detail.get_nverts(); ++v)
          detail.set_verts(v * 3 + 1, detail.get_verts(v * 3 + 1) - c.ch);

        var npolys = polys.get_npolys();
        var buildArea = [];
        for (var p = 0; p < npolys; ++p) {
          buildArea.push(polys.get_areas(p));
          polys.set_flags(p, 1);
        }
        var params = own(new rc.dtNavMeshCreateParams());
        var builder = own(new rc.DetourNavMeshBuilder());
        builder.setPolyMeshCreateParams(params, polys);
        builder.setPolyMeshDetailCreateParams(params, detail);
        params.set_walkableHeight(c.agentHeight);
        params.set_walkableRadius(c.agentRadius);
        params.set_walkableClimb(c.agentMaxClimb);
        for (var axis = 0; axis < 3; ++axis) {
          var lower = axis === 1 ? c.ch : 0;
          params.set_bmin(axis, polys.get_bmin(axis) - lower);
          params.set_bmax(axis, polys.get_bmax(axis) - lower);
        }
        params.set_cs(c.cs);
        params.set_ch(c.ch);
        params.set_buildBvTree(true);
        var data = builder.createNavMeshData(params);
        recast.freePolyMesh(polys);
        recast.freePolyMeshDetail(detail);
        check(data.success, 'the Detour mesh data');
        var navMesh = new rc.NavMesh();
        if (!navMesh.initSolo(data.navMeshData)) {
          rc.destroy(navMesh);
          throw new Error('the navigation mesh build failed at the Detour mesh');
        }
        var query = new rc.NavMeshQuery();
        if (DH_NAV.failed(query.init(navMesh, 4096))) {
          rc.destroy(query);
          navMesh.destroy();
          throw new Error('the navigation query could not be set up');
        }
        // A single tile: its polygons are in the order of the poly mesh.
        var tile = navMesh.getTile(0);
        var base = navMesh.getPolyRefBase(tile) >>> 0;
        var doorwayPolys = doorways.map(function () { return []; });
        for (var k = 0; k < tile.get_header().get_polyCount(); ++k) {
          var area = buildArea[k];
          if (area >= 1 && area <= doorways.length) doorwayPolys[area - 1].push((base | k) >>> 0);
        }
        return { navMesh: navMesh, query: query, doorways: doorwayPolys };
      } finally {
        owned.forEach(function (o) { rc.destroy(o); });
        rc.destroy(ctx);
        rc.destroy(recast);
      }
    },
  },

  dh_nav_build__deps: ['$DH_NAV'],
  dh_nav_build: function (config, vertices, vertexCount, triangles, triangleCount, doorways, doorwayCount, error, errorSize) {
    var f = HEAPF32.subarray(config >> 2, (config >> 2) + 16);
    var names = ['cs', 'ch', 'walkableSlopeAngle', 'walkableHeight', 'walkableClimb', 'walkableRadius', 'maxEdgeLen',
                 'maxSimplificationError', 'minRegionArea', 'mergeRegionArea', 'maxVertsPerPoly', 'detailSampleDist',
                 'detailSampleMaxError', 'agentHeight', 'agentRadius', 'agentMaxClimb'];
    var c = {};
    names.forEach(function (n, i) { c[n] = f[i]; });
    var verts = Array.from(HEAPF32.subarray(vertices >> 2, (vertices >> 2) + vertexCount * 3));
    var tris = Array.from(HEAP32.subarray(triangles >> 2, (triangles >> 2) + triangleCount * 3));
    var boxes = [];
    for (var i = 0; i < doorwayCount; ++i) {
      var d = HEAPF32.subarray((doorways >> 2) + i * 14, (doorways >> 2) + i * 14 + 14);
      boxes.push({ corners: Array.from(d.subarray(0, 12)), minY: d[12], maxY: d[13] });
    }
    try {
      return DH_NAV.add(DH_NAV.meshes, DH_NAV.build(c, verts, tris, boxes));
    } catch (e) {
      stringToUTF8(String(e && e.message ? e.message : e), error, errorSize);
      return 0;
    }
  },

  dh_nav_doorway_polygons__deps: ['$DH_NAV'],
  dh_nav_doorway_polygons: function (mesh, doorway, refs, capacity) {
    var list = DH_NAV.meshes[mesh].doorways[doorway];
    for (var i = 0; i < Math.min(capacity, list.length); ++i) HEAPU32[(refs >> 2) + i] = list[i];
    return list.length;
  },

  dh_nav_free__deps: ['$DH_NAV'],
  dh_nav_free: function (mesh) {
    var m = DH_NAV.meshes[mesh];
    if (!m) return;
    var rc = DH_NAV.rc();
    m.query.destroy();
    m.navMesh.destroy();
    DH_NAV.meshes[mesh] = null;
    void rc;
  },

  dh_nav_polygon_count__deps: ['$DH_NAV'],
  dh_nav_polygon_count: function (mesh) {
    var navMesh = DH_NAV.meshes[mesh].navMesh;
    var count = 0;
    for (var i = 0; i < navMesh.getMaxTiles(); ++i) {
      var tile = navMesh.getTile(i);
      var header = tile && tile.get_header();
      if (header && DH_NAV.rc().getPointer(header)) count += header.get_polyCount();
    }
    return count;
  },

  dh_nav_get_flags__deps: ['$DH_NAV'],
  dh_nav_get_flags: function (mesh, ref) {
    var rc = DH_NAV.rc();
    var flags = new rc.UnsignedShortRef();
    DH_NAV.meshes[mesh].navMesh.getPolyFlags(ref >>> 0, flags);
    var value = flags.value;
    rc.destroy(flags);
    return value;
  },

  dh_nav_set_flags__deps: ['$DH_NAV'],
  dh_nav_set_flags: function (mesh, ref, flags) {
    DH_NAV.meshes[mesh].navMesh.setPolyFlags(ref >>> 0, flags & 0xffff);
  },

  dh_nav_nearest__deps: ['$DH_NAV'],
  dh_nav_nearest: function (mesh, point, extents, areaMask, nearest) {
    var rc = DH_NAV.rc();
    var filter = DH_NAV.filter(rc, areaMask);
    var found = DH_NAV.nearest(DH_NAV.meshes[mesh], DH_NAV.vec(point), DH_NAV.vec(extents), filter);
    rc.destroy(filter);
    if (found.ref) DH_NAV.put(nearest, found.point);
    return found.ref;
  },

  dh_nav_path__deps: ['$DH_NAV'],
  dh_nav_path: function (mesh, from, to, extents, areaMask, corners, maxCorners, complete) {
    var rc = DH_NAV.rc();
    var m = DH_NAV.meshes[mesh];
    var filter = DH_NAV.filter(rc, areaMask);
    var half = DH_NAV.vec(extents);
    var start = DH_NAV.nearest(m, DH_NAV.vec(from), half, filter);
    var end = DH_NAV.nearest(m, DH_NAV.vec(to), half, filter);
    HEAP32[complete >> 2] = 0;
    var count = 0;
    if (start.ref && end.ref) {
      var polys = new rc.UnsignedIntArray();
      var status = m.query.findPath(start.ref, end.ref, start.point, end.point, filter, polys, 2048);
      var n = polys.size;
      if (!DH_NAV.failed(status) && n > 0) {
        var last = polys.get(n - 1) >>> 0;
        // 0x40: Detour's partial-result flag.
        HEAP32[complete >> 2] = last === end.ref && !(status & 0x40) ? 1 : 0;
        var goal = end.point;
        if (last !== end.ref) {
          var closest = new rc.Vec3();
          var over = new rc.BoolRef();
          m.query.closestPointOnPoly(last, goal, closest, over);
          goal = [closest.x, closest.y, closest.z];
          rc.destroy(closest);
          rc.destroy(over);
        }
        var verts = new rc.FloatArray();
        var flags = new rc.UnsignedCharArray();
        var refs = new rc.UnsignedIntArray();
        var found = new rc.IntRef();
        verts.resize(maxCorners * 3);
        flags.resize(maxCorners);
        refs.resize(maxCorners);
        m.query.findStraightPath(start.point, goal, polys, verts, flags, refs, found, maxCorners, 0);
        count = found.value;
        for (var i = 0; i < count * 3; ++i) HEAPF32[(corners >> 2) + i] = verts.get(i);
        [verts, flags, refs, found].forEach(function (o) { rc.destroy(o); });
      }
      rc.destroy(polys);
    }
    rc.destroy(filter);
    return count;
  },

  dh_corridor_new__deps: ['$DH_NAV'],
  dh_corridor_new: function () {
    return DH_NAV.add(DH_NAV.corridors, { mesh: 0, filter: null, path: [], pos: [0, 0, 0], target: [0, 0, 0] });
  },

  dh_corridor_free__deps: ['$DH_NAV'],
  dh_corridor_free: function (corridor) {
    var c = DH_NAV.corridors[corridor];
    if (c && c.filter) DH_NAV.rc().destroy(c.filter);
    DH_NAV.corridors[corridor] = null;
  },

  dh_corridor_reset__deps: ['$DH_NAV'],
  dh_corridor_reset: function (corridor, mesh, areaMask, ref, position) {
    var c = DH_NAV.corridors[corridor];
    var rc = DH_NAV.rc();
    if (c.filter) rc.destroy(c.filter);
    c.mesh = mesh;
    c.filter = DH_NAV.filter(rc, areaMask);
    c.path = [ref >>> 0];
    c.pos = DH_NAV.vec(position);
    c.target = c.pos.slice();
  },

  dh_corridor_nearest__deps: ['$DH_NAV'],
  dh_corridor_nearest: function (corridor, point, extents, nearest) {
    var c = DH_NAV.corridors[corridor];
    var found = DH_NAV.nearest(DH_NAV.meshes[c.mesh], DH_NAV.vec(point), DH_NAV.vec(extents), c.filter);
    if (found.ref) DH_NAV.put(nearest, found.point);
    return found.ref;
  },

  dh_corridor_plan__deps: ['$DH_NAV'],
  dh_corridor_plan: function (corridor, endRef, end, goalOut) {
    var c = DH_NAV.corridors[corridor];
    var rc = DH_NAV.rc();
    var query = DH_NAV.meshes[c.mesh].query;
    var goal = DH_NAV.vec(end);
    var path = new rc.UnsignedIntArray();
    query.findPath(c.path[0], endRef >>> 0, c.pos, goal, c.filter, path, DH_NAV.MAX_PATH);
    var refs = [];
    for (var i = 0; i < path.size; ++i) refs.push(path.get(i) >>> 0);
    rc.destroy(path);
    if (refs.length === 0) return 0;
    // A partial path ends on the reachable polygon nearest to the target.
    if (refs[refs.length - 1] !== (endRef >>> 0)) {
      var closest = new rc.Vec3();
      var over = new rc.BoolRef();
      query.closestPointOnPoly(refs[refs.length - 1], goal, closest, over);
      goal = [closest.x, closest.y, closest.z];
      rc.destroy(closest);
      rc.destroy(over);
    }
    goal = DH_NAV.f32(goal);
    c.target = goal;
    c.path = refs;
    DH_NAV.put(goalOut, goal);
    return 1;
  },

  dh_corridor_clear__deps: ['$DH_NAV'],
  dh_corridor_clear: function (corridor) {
    var c = DH_NAV.corridors[corridor];
    c.path = [c.path[0]];
    c.target = c.pos.slice();
  },

  dh_corridor_position__deps: ['$DH_NAV'],
  dh_corridor_position: function (corridor, out) {
    DH_NAV.put(out, DH_NAV.corridors[corridor].pos);
  },

  $dh_corridor_corners__deps: ['$DH_NAV'],
  $dh_corridor_corners: function (c) {
    var rc = DH_NAV.rc();
    var query = DH_NAV.meshes[c.mesh].query;
    var polys = new rc.UnsignedIntArray();
    polys.copy(c.path, c.path.length);
    var verts = new rc.FloatArray();
    var flags = new rc.UnsignedCharArray();
    var refs = new rc.UnsignedIntArray();
    var count = new rc.IntRef();
    verts.resize(DH_NAV.MAX_CORNERS * 3);
    flags.resize(DH_NAV.MAX_CORNERS);
    refs.resize(DH_NAV.MAX_CORNERS);
    query.findStraightPath(c.pos, c.target, polys, verts, flags, refs, count, DH_NAV.MAX_CORNERS, 0);
    var corners = [];
    for (var i = 0; i < count.value; ++i)
      corners.push({ at: [verts.get(i * 3), verts.get(i * 3 + 1), verts.get(i * 3 + 2)], flags: flags.get(i) });
    [polys, verts, flags, refs, count].forEach(function (o) { rc.destroy(o); });
    // Corners at the agent's feet are dropped (in the ground plane), as Detour's corridor does.
    var min2 = DH_NAV.MIN_TARGET_DIST * DH_NAV.MIN_TARGET_DIST;
    while (corners.length) {
      var dx = corners[0].at[0] - c.pos[0], dz = corners[0].at[2] - c.pos[2];
      if ((corners[0].flags & DH_NAV.STRAIGHTPATH_OFFMESH) || dx * dx + dz * dz > min2) break;
      corners.shift();
    }
    for (var k = 0; k < corners.length; ++k)
      if (corners[k].flags & DH_NAV.STRAIGHTPATH_OFFMESH) {
        corners.length = k + 1;
        break;
      }
    return corners.map(function (corner) { return corner.at; });
  },

  dh_corridor_remaining__deps: ['$DH_NAV', '$dh_corridor_corners'],
  dh_corridor_remaining: function (corridor) {
    var c = DH_NAV.corridors[corridor];
    var corners = dh_corridor_corners(c);
    var total = 0, from = c.pos;
    for (var i = 0; i < corners.length; ++i) {
      total = Math.fround(total + DH_NAV.dist(from, corners[i]));
      from = corners[i];
    }
    return total;
  },

  dh_corridor_advance__deps: ['$DH_NAV', '$dh_corridor_corners'],
  dh_corridor_advance: function (corridor, distance, out) {
    var c = DH_NAV.corridors[corridor];
    var rc = DH_NAV.rc();
    var corners = dh_corridor_corners(c);
    var goal = c.pos.slice(), left = distance;
    for (var i = 0; i < corners.length && left > 0; ++i) {
      var corner = corners[i];
      var length = DH_NAV.dist(goal, corner);
      if (length >= left) {
        var t = Math.fround(left / length);
        goal = DH_NAV.f32([goal[0] + (corner[0] - goal[0]) * t, goal[1] + (corner[1] - goal[1]) * t,
                           goal[2] + (corner[2] - goal[2]) * t]);
        left = 0;
      } else {
        goal = corner.slice();
        left = Math.fround(left - length);
      }
    }
    // Detour's movePosition: slide along the surface, fold the polygons crossed into the path,
    // stand on the polygon's height.
    var query = DH_NAV.meshes[c.mesh].query;
    var result = new rc.Vec3();
    var visited = new rc.UnsignedIntArray();
    var status = query.moveAlongSurface(c.path[0], c.pos, goal, c.filter, result, visited, 16);
    if (!DH_NAV.failed(status)) {
      var seen = [];
      for (var v = 0; v < visited.size; ++v) seen.push(visited.get(v) >>> 0);
      c.path = dh_merge_start_moved(c.path, seen, DH_NAV.MAX_PATH);
      var at = [result.x, result.y, result.z];
      var height = new rc.FloatRef();
      height.value = c.pos[1];
      if (!DH_NAV.failed(query.getPolyHeight(c.path[0], at, height))) at[1] = height.value;
      else at[1] = c.pos[1];
      rc.destroy(height);
      c.pos = DH_NAV.f32(at);
    }
    rc.destroy(result);
    rc.destroy(visited);
    DH_NAV.put(out, c.pos);
  },

  // Detour's dtMergeCorridorStartMoved: the path from the furthest polygon it shares with the
  // visited list, preceded by what was visited to get there.
  $dh_merge_start_moved: function (path, visited, maxPath) {
    var furthestPath = -1, furthestVisited = -1;
    for (var i = path.length - 1; i >= 0; --i) {
      var found = false;
      for (var j = visited.length - 1; j >= 0; --j)
        if (path[i] === visited[j]) {
          furthestPath = i;
          furthestVisited = j;
          found = true;
        }
      if (found) break;
    }
    if (furthestPath === -1 || furthestVisited === -1) return path;
    var req = visited.length - furthestVisited;
    var orig = Math.min(furthestPath + 1, path.length);
    var size = Math.max(0, path.length - orig);
    if (req + size > maxPath) size = maxPath - req;
    var merged = [];
    for (var k = 0; k < req; ++k) merged.push(visited[visited.length - 1 - k]);
    return merged.concat(path.slice(orig, orig + size));
  },
};

NavDetourLibrary['dh_corridor_advance__deps'].push('$dh_merge_start_moved');
mergeInto(LibraryManager.library, NavDetourLibrary);
