// The page around the game: checks that this browser can run it, makes sure only one tab plays
// (two would overwrite each other's progress), shows a loading bar while the game and what the
// menu needs arrive, then hands the canvas to the game (picquiz-web.js). It installs the
// service worker that keeps the game for play without a network.
"use strict";

(function () {
  var loading = document.getElementById("loading");
  var fill = loading.querySelector(".fill");
  var bar = loading.querySelector(".bar");
  var status = loading.querySelector(".status");
  var russian = /^ru\b/i.test(navigator.language || "");
  var LOCK = "picquiz-game";
  var started = false;  // the game's first frame is on the canvas

  function text(english, russianText) { return russian ? russianText : english; }

  // A message over everything, with a button when there is something to do.
  function say(message, button, action) {
    var box = document.getElementById("message");
    box.querySelector(".text").textContent = message;
    var knob = box.querySelector("button");
    knob.hidden = !button;
    knob.textContent = button || "";
    knob.onclick = action || null;
    box.hidden = false;
    loading.classList.add("done");
  }

  function hide() {
    document.getElementById("message").hidden = true;
  }

  // What the game cannot do without.
  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    say(text("Picture Quiz needs WebAssembly, which this browser does not offer or has turned off.\n" +
             "Please open the game in an up-to-date browser.",
             "Для игры нужен WebAssembly, а этот браузер его не поддерживает или он отключён.\n" +
             "Откройте игру в свежей версии браузера."));
    return;
  }
  try {
    var probe = "picquiz.probe";
    window.localStorage.setItem(probe, probe);
    window.localStorage.removeItem(probe);
  } catch (e) {
    say(text("Picture Quiz keeps your progress in this browser's storage, which is turned off here " +
             "(a private window, or site data blocked).\nAllow this site to store data, then reload.",
             "Игра хранит прогресс в хранилище браузера, а здесь оно отключено (приватное окно " +
             "или запрет данных сайтов).\nРазрешите сайту хранить данные и обновите страницу."));
    return;
  }

  // Progress over the two big downloads: the game's code and the menu's data.
  var parts = {wasm: [0, 0], data: [0, 0]};
  function progress() {
    var done = parts.wasm[0] + parts.data[0], total = parts.wasm[1] + parts.data[1];
    var percent = total > 0 ? Math.min(100, Math.round(done * 100 / total)) : 0;
    fill.style.width = percent + "%";
    bar.setAttribute("aria-valuenow", String(percent));
  }

  function fetchWithProgress(url, part) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ": " + response.status);
      var total = Number(response.headers.get("Content-Length")) || 0;
      parts[part][1] = total;
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader(), chunks = [], received = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var bytes = new Uint8Array(received), at = 0;
            chunks.forEach(function (chunk) { bytes.set(chunk, at); at += chunk.length; });
            return bytes.buffer;
          }
          chunks.push(step.value);
          received += step.value.length;
          parts[part][0] = received;
          progress();
          return pump();
        });
      }
      return pump();
    });
  }

  function failed(message) {
    say(text("Picture Quiz could not start: " + message + "\nReload the page to try again.",
             "Игра не запустилась: " + message + "\nОбновите страницу, чтобы попробовать снова."));
  }

  // Takes the game over from the tab that has it, then starts here.
  function takeOver() {
    navigator.locks.request(LOCK, {steal: true}, function () {
      location.reload();
      return new Promise(function () {});
    });
  }

  function openElsewhere() {
    say(text("Picture Quiz is already open in another tab or window. One plays at a time, so " +
             "that your progress is kept in one place.",
             "Игра уже открыта в другой вкладке или окне. Играть можно в одной, чтобы прогресс " +
             "хранился в одном месте."),
        text("Play here", "Играть здесь"), takeOver);
  }

  function takenOver() {
    if (Module._pq_host_stop) Module._pq_host_stop();
    if (Module.pqAudio && Module.pqAudio.ctx) Module.pqAudio.ctx.suspend();
    say(text("Picture Quiz is now open in another tab; this one has stopped, and your progress " +
             "goes on there.",
             "Игра открыта в другой вкладке; здесь она остановлена, прогресс продолжается там."),
        text("Play here", "Играть здесь"), takeOver);
  }

  function cloudForm() {
    var form = document.getElementById("cloud");
    if (!form.hidden) return;
    form.querySelector(".lead").textContent = text(
      "Cloud save: the name and password your game's host gave your group, and your player name " +
      "(the same as on your computer, to share one save). They stay in this browser.",
      "Сохранение в облаке: имя и пароль, которые хозяин игры дал вашей группе, и ваше имя " +
      "игрока (то же, что на компьютере, чтобы сохранение было общим). Они хранятся в этом браузере.");
    form.querySelector(".player").textContent = text("Player name", "Имя игрока");
    form.querySelector(".user").textContent = text("Cloud name", "Имя облака");
    form.querySelector(".password").textContent = text("Password", "Пароль");
    form.querySelector(".save").textContent = text("Keep", "Сохранить");
    form.querySelector(".cancel").textContent = text("Cancel", "Отмена");
    var stored = {};
    try { stored = JSON.parse(localStorage.getItem("picquiz.cloud") || "{}") || {}; } catch (e) { stored = {}; }
    var before = localStorage.getItem("picquiz.player") || "";
    form.elements.player.value = before;
    form.elements.user.value = stored.user || "";
    form.elements.password.value = "";
    form.onsubmit = function (event) {
      event.preventDefault();
      localStorage.setItem("picquiz.cloud", JSON.stringify({user: form.elements.user.value,
                                                            password: form.elements.password.value}));
      localStorage.setItem("picquiz.player", form.elements.player.value);
      form.hidden = true;
      // The player's name is the game's from its start on.
      if (form.elements.player.value !== before) location.reload();
    };
    form.querySelector(".cancel").onclick = function () { form.hidden = true; };
    form.hidden = false;
  }

  window.Module = {
    canvas: document.getElementById("game"),
    // The data package reports its download as "Downloading data... (done/total)".
    setStatus: function (line) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(line || "");
      if (m) {
        parts.data = [Number(m[1]), Number(m[2])];
        progress();
      }
    },
    instantiateWasm: function (imports, done) {
      fetchWithProgress("picquiz-web.wasm", "wasm")
        .then(function (bytes) { return WebAssembly.instantiate(bytes, imports); })
        .then(function (result) { done(result.instance, result.module); })
        .catch(function (error) { failed(String(error)); });
      return {};
    },
    pqFail: failed,
    pqFirstFrame: function () {
      performance.mark("picquiz-first-frame");
      started = true;
      status.textContent = "";
      loading.classList.add("done");
      if ("serviceWorker" in navigator) {
        navigator.serviceWorker.register("sw.js").catch(function (error) {
          console.warn("[page] no service worker: " + error);
        });
        // The worker keeps the art this page loaded with the game.
        navigator.serviceWorker.ready.then(function (registration) {
          registration.active.postMessage({keep: [Module.pqArt + ".js", Module.pqArt + ".data"]});
        });
      }
    },
    // The question's picture is not on this device (no network, not kept yet).
    pqPictureMissing: function (missing) {
      if (!missing) { hide(); return; }
      say(text("This question's picture is not on this device yet, and the network cannot be " +
               "reached. Your progress is kept.\nConnect to the internet, then retry.",
               "Картинки к этому вопросу ещё нет на устройстве, а сеть недоступна. Прогресс " +
               "сохранён.\nПодключитесь к интернету и повторите."),
          text("Retry", "Повторить"), function () { Module._pq_host_retry_picture(); });
    },
    // The cloud needs the group's name and password, and the player's name, kept in this
    // browser's storage (never in the page or its address).
    pqCloudForm: cloudForm,
    onAbort: function (what) { failed(String(what)); },
    print: function (line) { console.log(line); },
    printErr: function (line) { console.warn(line); },
  };

  // The UI art comes in one package per density (art-1x, art-2x, art-3x); this screen's is the
  // least dense one at least as dense as the largest 9:16 frame the screen shows upright, the
  // game's own rule for its frame (10 world units high, 100 pixels a unit at 1x). Smaller
  // frames (a window, a phone turned) draw from it too; a larger one (the page zoomed in) draws
  // from it scaled up.
  function artScale() {
    var dpr = window.devicePixelRatio || 1;
    var w = Math.max(screen.width || 0, window.innerWidth), h = Math.max(screen.height || 0, window.innerHeight);
    var frameHeight = Math.min(Math.max(w, h), Math.min(w, h) * 16 / 9) * dpr;
    return Math.min(3, Math.max(1, Math.ceil(frameHeight / 10 / 100 - 1e-3)));
  }
  Module.pqArt = "art-" + artScale() + "x";

  // A package that does not arrive fails in an event of its own: before the first frame, that
  // is a start that failed.
  window.addEventListener("error", function (event) {
    if (!started) failed(String(event.message || event.error));
  });

  // Which files come one by one (question pictures, music), each with its content's hash.
  function start() {
    fetch("files.json").then(function (response) {
      if (!response.ok) throw new Error("files.json: " + response.status);
      return response.json();
    }).then(function (list) {
      var byPath = {};
      Object.keys(list.files).forEach(function (file) { byPath[file.replace(/\.[^./]*$/, "")] = file; });
      Module.pqFileUrl = function (file) {
        return "resources/" + file + (list.files[file] ? "?v=" + list.files[file] : "");
      };
      Module.pqResourceUrl = function (path) { return byPath[path] ? Module.pqFileUrl(byPath[path]) : null; };
      // The art's package first: it puts its files in place before the game starts.
      [Module.pqArt + ".js", "picquiz-web.js"].forEach(function (file) {
        var script = document.createElement("script");
        script.src = file;
        script.async = false;  // run in this order
        script.onerror = function () { failed(file + " did not load"); };
        document.body.appendChild(script);
      });
    }).catch(function (error) { failed(String(error)); });
  }

  // One game per browser: the tab that holds the lock plays; another says so and can take over.
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request(LOCK, {ifAvailable: true}, function (lock) {
      if (!lock) { openElsewhere(); return undefined; }
      start();
      return new Promise(function () {});  // held while this page lives
    }).catch(function (error) {
      if (error && error.name === "AbortError") takenOver();
      else failed(String(error));
    });
  } else {
    start();
  }
})();
