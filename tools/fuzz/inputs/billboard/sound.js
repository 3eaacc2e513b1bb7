document.write("<a href=\'http://a.test/click\'><img src=\'http://a.test/poster.jpg\'/></a><IMG src=\'http://a.test/count?a=1&amp;b=2\'/>");
