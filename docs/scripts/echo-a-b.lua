-- An echo test between panel A and panel B over a null-modem cable: what one sends, the other gets.
step("A to B", function()
  A:send("hello from A^M^J")
  B:expect("hello from A\r\n", 2000)
end)

step("B to A, every byte", function()
  local all = {}
  for i = 0, 255 do all[#all + 1] = string.char(i) end
  local bytes = table.concat(all)
  B:send_bytes(bytes)
  A:expect(bytes, 2000)
end)
