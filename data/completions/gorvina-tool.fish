# fish completion for gorvina-tool
set -l commands format compare-json compare-text clean ocr help

complete -c gorvina-tool -f
complete -c gorvina-tool -n "not __fish_seen_subcommand_from $commands" -a format -d 'Format JSON with sorted keys'
complete -c gorvina-tool -n "not __fish_seen_subcommand_from $commands" -a compare-json -d 'List the differences of two JSON documents'
complete -c gorvina-tool -n "not __fish_seen_subcommand_from $commands" -a compare-text -d 'Compare two texts line by line as a unified diff'
complete -c gorvina-tool -n "not __fish_seen_subcommand_from $commands" -a clean -d 'Clean up text'
complete -c gorvina-tool -n "not __fish_seen_subcommand_from $commands" -a ocr -d 'Print the text recognised in a picture'
complete -c gorvina-tool -n "not __fish_seen_subcommand_from $commands" -a help -d 'Show the usage'
complete -c gorvina-tool -n "not __fish_seen_subcommand_from $commands" -s h -l help -d 'Show the usage'
complete -c gorvina-tool -n "__fish_seen_subcommand_from format" -l compact -d 'Write the document on one line'
complete -c gorvina-tool -n "__fish_seen_subcommand_from compare-text" -l context -x -d 'Unchanged lines around each change'
complete -c gorvina-tool -n "__fish_seen_subcommand_from compare-text" -l all -d 'Every line and a summary instead of a unified diff'
complete -c gorvina-tool -n "__fish_seen_subcommand_from clean" -l mode -x -a "0\t'paragraphs' 1\t'spaces' 2\t'one line'" -d 'Clean-up mode'
complete -c gorvina-tool -n "__fish_seen_subcommand_from ocr" -l json -d 'Each line with its boxes as JSON'
complete -c gorvina-tool -n "__fish_seen_subcommand_from format compare-json compare-text clean ocr" -F
