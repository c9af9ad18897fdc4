// Writes sumber.js, the part of the page that the build makes: the
// WebAssembly module, and the source file of the list that was compiled
// into it, with the table that ties the module's code to that file's lines.
//
//   node sumber.mjs <module.wasm> <module.debug.wasm> <llvm-dwarfdump>
//                   <list.cpp> <name shown> <sumber.js>
//
// The module's own debug sections are in module.debug.wasm (Emscripten's
// -gseparate-dwarf); the module itself carries none once the name section
// is left out here. That section comes after the code, so leaving it out
// moves no code: a byte offset in the module that a stack trace names stays
// an offset in the table. The module is stored gzip-compressed, as base64,
// and unpacked (DecompressionStream) and compiled as it unpacks
// (WebAssembly.compileStreaming) as soon as the script runs, into the
// promise antrianModul of the compiled module, which the page's script
// instantiates.
//
// The table: for each function of the list's file (a sequence of DWARF's
// line table), [start, end, offset, line, offset, line, ...], offsets in
// the module, in order. The line of an offset is that of the last row at or
// before it; a row of another file (a function inlined from a header) has
// line 0.
import {execFileSync} from 'node:child_process';
import {readFileSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import {gzipSync} from 'node:zlib';

const [modulePath, debugPath, dwarfdump, sourcePath, shownName, outputPath] = process.argv.slice(2);
if (!outputPath) {
    console.error('usage: node sumber.mjs <module.wasm> <module.debug.wasm> <llvm-dwarfdump> ' +
                  '<list.cpp> <name shown> <sumber.js>');
    process.exit(2);
}

function leb(bytes, at) {
    let value = 0;
    let shift = 0;
    for (;;) {
        const byte = bytes[at++];
        value += (byte & 0x7f) * 2 ** shift;
        shift += 7;
        if (byte < 0x80) return [value, at];
    }
}

// The module without its custom sections that follow the code (names, the
// debug file's address), and where the code section's contents start.
function moduleWithoutNames(bytes) {
    let at = 8;
    let codeStart = -1;
    let keepUpTo = bytes.length;
    while (at < bytes.length) {
        const id = bytes[at];
        const [size, contents] = leb(bytes, at + 1);
        if (id === 10) codeStart = contents;
        if (id === 0 && codeStart >= 0) {
            keepUpTo = at;
            break;
        }
        at = contents + size;
    }
    if (codeStart < 0) throw new Error(`${modulePath}: no code section`);
    for (at = keepUpTo; at < bytes.length;) {
        const [size, contents] = leb(bytes, at + 1);
        if (bytes[at] !== 0) throw new Error(`${modulePath}: a section other than custom after them`);
        at = contents + size;
    }
    return {bytes: bytes.subarray(0, keepUpTo), codeStart};
}

// The rows of the line tables that belong to `source`, by function.
function sequencesOf(dump, source, codeStart) {
    const wanted = path.resolve(source);
    const sequences = [];
    let directories = [];
    let files = [];
    let file = null;
    let rows = [];
    for (const line of dump.split('\n')) {
        let match;
        if (line.startsWith('debug_line[')) {
            directories = [];
            files = [];
            file = null;
        } else if ((match = /^include_directories\[\s*(\d+)\] = "(.*)"$/.exec(line))) {
            directories[Number(match[1])] = match[2];
        } else if ((match = /^file_names\[\s*(\d+)\]:$/.exec(line))) {
            file = {index: Number(match[1])};
            files.push(file);
        } else if (file && (match = /^\s+name: "(.*)"$/.exec(line))) {
            file.name = match[1];
        } else if (file && (match = /^\s+dir_index: (\d+)$/.exec(line))) {
            file.directory = Number(match[1]);
        } else if ((match = /^0x([0-9a-f]+)\s+(\d+)\s+\d+\s+(\d+)\s.*?(end_sequence)?\s*$/.exec(line))) {
            const listFile = files.find((f) => f.index === Number(match[3]));
            const isList = Boolean(listFile) &&
                path.resolve(directories[listFile.directory] ?? '', listFile.name) === wanted;
            rows.push([parseInt(match[1], 16) + codeStart, isList ? Number(match[2]) : 0]);
            if (match[4]) {
                if (rows.some(([, n]) => n > 0)) {
                    const end = rows[rows.length - 1][0];
                    const pairs = rows.slice(0, -1).flat();
                    sequences.push([rows[0][0], end, ...pairs]);
                }
                rows = [];
            }
        }
    }
    return sequences;
}

const module = moduleWithoutNames(readFileSync(modulePath));
const dump = execFileSync(dwarfdump, ['--debug-line', debugPath],
                          {encoding: 'utf8', maxBuffer: 256 * 1024 * 1024});
const tabel = sequencesOf(dump, sourcePath, module.codeStart);
if (tabel.length === 0) throw new Error(`${debugPath}: no line of ${sourcePath}`);
const baris = readFileSync(sourcePath, 'utf8').replace(/\n$/, '').split('\n');

const sumber = {berkas: shownName, baris, tabel};
writeFileSync(outputPath,
              '// Made by web/sumber.mjs: the list\'s source and its line table, and the module.\n' +
              // "<" written as \u003c, so that nothing in the source can end the script.
              `var antrianSumber = ${JSON.stringify(sumber).replace(/</g, '\\u003c')};\n` +
              '// The module, unpacked and compiled at once, as it unpacks, while the rest\n' +
              '// of the page loads.\n' +
              `var antrianModul = (async () => {
    const teks = atob("${gzipSync(module.bytes, {level: 9}).toString('base64')}");
    const mampat = new Uint8Array(teks.length);
    for (let i = 0; i < teks.length; ++i) mampat[i] = teks.charCodeAt(i);
    const aliran = new Blob([mampat]).stream().pipeThrough(new DecompressionStream('gzip'));
    return WebAssembly.compileStreaming(
        new Response(aliran, {headers: {'Content-Type': 'application/wasm'}}));
})();
`);
