// The game's side of the page, run inside gloamkeep.js before the game starts (a --pre-js).
// It keeps the saves in IndexedDB for one tab at a time, fetches the script files the command
// line names, and passes the page's lifecycle to the game. index.html owns what is shown.

(function () {
  "use strict";

  // The folder the game keeps its saves in (gk::browser::KeptFolder).
  var SAVES = "/saves";
  var LOCK = "gloamkeep-saves";
  // What a record of IndexedDB that cannot be read becomes: a file that is not a database, so
  // that the game keeps it aside as it keeps any damaged file.
  var UNREADABLE = "this saved file could not be read from the browser's storage\n";

  Module["preRun"] = Module["preRun"] || [];
  if (typeof Module["preRun"] === "function") Module["preRun"] = [Module["preRun"]];

  // --- saves -------------------------------------------------------------------------------

  // Claims the saves for this tab: a Web Lock held for as long as the page lives, or, where the
  // page has no Web Locks (plain http from another machine), an answer on a BroadcastChannel
  // to every tab that asks.
  function claimSaves(done) {
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request(LOCK, { ifAvailable: true }, function (lock) {
        Module["savesClaimedElsewhere"] = !lock;
        done();
        if (lock) return new Promise(function () {});
      }).catch(function (e) {
        err("saves: no lock (" + e + ")");
        done();
      });
      return;
    }
    if (typeof BroadcastChannel === "undefined") return done();
    var channel = new BroadcastChannel(LOCK);
    var answered = false;
    channel.onmessage = function (event) {
      if (event.data === "mine") answered = true;
      if (event.data === "whose" && !Module["savesClaimedElsewhere"]) channel.postMessage("mine");
    };
    channel.postMessage("whose");
    setTimeout(function () {
      Module["savesClaimedElsewhere"] = answered;
      done();
    }, 250);
  }

  // A record of IndexedDB made into a file whatever it holds: its bytes when it has them.
  // (Set up before the saves are read; IDBFS exists once the whole runtime has been defined.)
  function readDamagedRecordsAsFiles() {
    var storeLocalEntry = IDBFS.storeLocalEntry;
    IDBFS.storeLocalEntry = function (path, entry, callback) {
      var readable = entry && typeof entry === "object" && typeof entry.mode === "number" &&
        entry.timestamp instanceof Date &&
        (FS.isDir(entry.mode) || (FS.isFile(entry.mode) && entry.contents instanceof Uint8Array));
      if (readable) return storeLocalEntry(path, entry, callback);
      err("saves: the browser's copy of " + path + " is damaged");
      try {
        FS.writeFile(path, UNREADABLE);
      } catch (e) {
        return callback(e);
      }
      callback(null);
    };
  }

  Module["preRun"].push(function () {
    readDamagedRecordsAsFiles();
    FS.mkdirTree(SAVES);
    FS.mount(IDBFS, {}, SAVES);
    var waiting = 2;
    function ready() {
      if (--waiting === 0) removeRunDependency("saves");
    }
    addRunDependency("saves");
    claimSaves(ready);
    FS.syncfs(true, function (e) {
      if (e) err("saves: could not read all of them from the browser's storage (" + e + ")");
      ready();
    });
  });

  // Each write of a store is copied to IndexedDB at once; one copy at a time, and one more
  // after it when something changed meanwhile.
  var persisting = false;
  var again = false;
  // Whether a copy is under way (a page about to reload waits for it).
  Module["savesBusy"] = function () {
    return persisting || again;
  };
  Module["persistSaves"] = function () {
    if (Module["savesClaimedElsewhere"]) return;
    if (persisting) {
      again = true;
      return;
    }
    persisting = true;
    FS.syncfs(false, function (e) {
      persisting = false;
      if (e) err("saves: could not keep them in the browser's storage (" + e + ")");
      if (Module["onSavesPersisted"]) Module["onSavesPersisted"](!e);
      if (again) {
        again = false;
        Module["persistSaves"]();
      }
    });
  };

  // --- script files ----------------------------------------------------------------------------

  // A --script FILE on the command line is fetched from beside the page into the same path.
  Module["preRun"].push(function () {
    var args = Module["arguments"] || [];
    for (var i = 0; i + 1 < args.length; ++i) {
      if (args[i] !== "--script") continue;
      var name = args[i + 1];
      if (/^\//.test(name) || /(^|\/)\.\.(\/|$)/.test(name) || /^[a-z]+:/i.test(name)) {
        err("gloamkeep: a script is fetched from beside the page: \"" + name + "\" is not");
        continue;
      }
      fetchInto(name);
    }
  });

  function fetchInto(name) {
    var id = "script " + name;
    addRunDependency(id);
    fetch(name, { cache: "no-store" }).then(function (response) {
      if (!response.ok) throw new Error(response.status + " " + response.statusText);
      return response.arrayBuffer();
    }).then(function (bytes) {
      var slash = name.lastIndexOf("/");
      if (slash > 0) FS.mkdirTree(name.substring(0, slash));
      FS.writeFile(name, new Uint8Array(bytes));
    }).catch(function (e) {
      // The game says that the file cannot be read.
      err("gloamkeep: could not fetch " + name + " (" + e.message + ")");
    }).then(function () {
      removeRunDependency(id);
    });
  }

  // --- lifecycle -------------------------------------------------------------------------------

  // A hidden page gets no animation frames, so the pause step runs at once, here.
  function shown() {
    if (typeof Module["_gloamkeep_page_shown"] === "function" && runtimeInitialized) {
      Module["_gloamkeep_page_shown"](document.visibilityState === "hidden" ? 0 : 1);
    }
  }
  document.addEventListener("visibilitychange", shown);
  window.addEventListener("pagehide", function () {
    if (typeof Module["_gloamkeep_page_shown"] === "function" && runtimeInitialized) {
      Module["_gloamkeep_page_shown"](0);
    }
  });
})();
