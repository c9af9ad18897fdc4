// Compiles, for the workshop, what every learner's list is linked with: the
// recorder (src/trace/), the drawing, the explorer's commands and page
// interface (src/explorer/, web/bind.cpp), and the module's own C++
// exceptions (modul/), for wasm32-wasip1 with the compiler the workshop runs
// (npm's @yowasp/clang, run here by node). One archive, made once when the
// folder is put together; the worker then compiles only the learner's file.
// Beside it, the precompiled headers that each of the worker's compiles of
// that file starts from (rakit.js: PRAKOMPILASI), made by the same
// compiler, as only it can read them.
//
//   node perekam.mjs <project folder> <jelajah.a>
import {readFileSync, readdirSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';

const [project, output] = process.argv.slice(2);
if (!output) {
    console.error('usage: node perekam.mjs <project folder> <jelajah.a>');
    process.exit(2);
}
const here = path.dirname(new URL(import.meta.url).pathname);
const {commands, Exit} = await import(path.join(here, 'node_modules/@yowasp/clang/gen/bundle.js'));

// The compiler reads a tree of files: {folder: {name: text}}.
function tree(folder, names) {
    return Object.fromEntries(names.map((name) => [name, readFileSync(path.join(folder, name), 'utf8')]));
}
const source = (folder, pattern) =>
    tree(path.join(project, folder), readdirSync(path.join(project, folder)).filter((n) => pattern.test(n)));
const files = {
    src: {
        ...source('src', /^(list\.h|printf\.h|picture\.(h|cpp))$/),
        trace: source('src/trace', /\.(h|cpp|txt)$/),
        dwarf: source('src/dwarf', /\.h$/),
        explorer: source('src/explorer', /^(commands|page)\.(h|cpp)$/),
    },
    web: {'bind.cpp': readFileSync(path.join(project, 'web/bind.cpp'), 'utf8')},
    modul: source('web/bengkel/modul', /\.(cpp|S)$/),
};
const recorder = [
    ...Object.keys(files.src.trace).filter((n) => n.endsWith('.cpp')).map((n) => `src/trace/${n}`),
    'src/picture.cpp', 'src/explorer/commands.cpp', 'src/explorer/page.cpp', 'web/bind.cpp',
];

// As the page's build compiles them (the web preset), with the
// instrumentation's functions (ANTRIAN_WALK) and WebAssembly's exceptions.
const flags = ['-std=c++17', '-O2', '-Wall', '-Wextra', '-Werror', '-fwasm-exceptions'];
const messages = {stdout: (b) => b && process.stdout.write(b), stderr: (b) => b && process.stderr.write(b)};
async function run(command, args, inputs) {
    try {
        return await commands[command](args, inputs, {...messages, fetchProgress: () => {}});
    } catch (error) {
        if (error instanceof Exit) {
            console.error(`perekam.mjs: ${command} failed`);
            process.exit(1);
        }
        throw error;
    }
}
const started = Date.now();
// A run with no arguments loads the compiler, here without printing how
// much it has read; the runs after it print only the compiler's messages.
await commands['clang++'](null, {}, {fetchProgress: () => {}});
const objects = {
    ...await run('clang++', [...flags, '-Isrc', '-include', 'src/trace/list.h', '-DANTRIAN_BLOCKS', '-DANTRIAN_WALK',
                             '-c', ...recorder], files),
    ...await run('clang++', [...flags, '-Isrc', '-c', 'modul/pengecualian.cpp', 'modul/modul.S'], files),
};
const names = Object.keys(objects).filter((n) => n.endsWith('.o')).sort();
if (names.length !== recorder.length + 2) throw new Error(`perekam.mjs: objects ${names.join(' ')}`);
const archive = await run('ar', ['rcs', 'jelajah.a', ...names], objects);
writeFileSync(output, archive['jelajah.a']);
const Rakit = createRequire(import.meta.url)('./rakit.js');
for (const [name, {teks, bendera}] of Object.entries(Rakit.PRAKOMPILASI)) {
    const header = name.replace(/\.pch$/, '.h');
    const made = await run('clang++', [...bendera, '-x', 'c++-header', header, '-o', name],
                           {...files, [header]: teks});
    writeFileSync(path.join(path.dirname(output), name), made[name]);
}
console.log(`perekam.mjs: ${output}, ${archive['jelajah.a'].length} bytes, in ${((Date.now() - started) / 1000).toFixed(0)} s`);
